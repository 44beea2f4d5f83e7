/*
 * Follows a video image's render texture through its life: playing a prepared clip takes one,
 * culling gives it back, and uncull takes a new one. The tests play a small clip from the assets
 * folder on an object that carries both the player and the image, and compare counts of textures
 * taken and given back to find leaks or double releases. A disabled player has to stay out of all
 * this.
 */
#include <gtest/gtest.h>

#include "engine/render/AssetLocator.h"
#include "src/Shared/Views/Media/VideoImage.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

// A video image on the canvas playing the two-frame test clip (a folder of
// frames, what the engine's player decodes).
class VideoImageFixture : public ViewsFixture {
protected:
    static std::string Clip() { return Engine::AssetLocator::AssetsDir() + "/Testing/Video/Blink"; }
    VideoImage* Make(bool activePlayer = true) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("Vid");
        go->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({300, 200});
        auto* player = go->AddComponent<Engine::VideoPlayer>();
        // Set before the image is added and the object joins the canvas, so the image never meets
        // the player in the wrong state.
        player->SetEnabled(activePlayer);
        auto* image = go->AddComponent<VideoImage>();
        go->SetParent(canvasObject);
        Frames(1);
        return image;
    }
};

TEST_F(VideoImageFixture, APreparedClipTakesOneTextureThatCullingAndDisablingGiveBack) {
    auto* image = Make();
    int ready = 0;
    // The counters are static and keep what earlier tests added, so only the differences from here
    // on mean anything.
    const int taken = VideoImage::TexturesTaken(), given = VideoImage::TexturesGivenBack();
    image->AutoPlay = false;
    image->PlayURL(Clip(), [&] { ++ready; });
    Frames(2);
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(image->HasRenderTexture());
    // The texture takes its width from the 300 by 200 rectangle given in Make.
    EXPECT_EQ(image->GetTexture()->Width(), 300);
    EXPECT_FALSE(image->Player()->IsPlaying()) << "no AutoPlay: waits for Play";
    image->Play();
    Frames(1);
    EXPECT_TRUE(image->Player()->IsPlaying());

    image->SetCulled(true);
    EXPECT_FALSE(image->HasRenderTexture());
    EXPECT_FALSE(image->Player()->IsPlaying());
    // Turned on while culled, so that the clip resumes by itself when the image comes back.
    image->AutoPlay = true;
    image->SetCulled(false);
    EXPECT_TRUE(image->HasRenderTexture());
    Frames(1);
    EXPECT_TRUE(image->Player()->IsPlaying());

    image->Clear();
    image->GetGameObject().SetActive(false);
    // One texture for the first preparation and one after the culling ended. Clear and the
    // deactivation both follow the second one, yet it may be counted as given back only once.
    EXPECT_EQ(VideoImage::TexturesTaken() - taken, 2);
    EXPECT_EQ(VideoImage::TexturesGivenBack() - given, 2) << "each texture given back exactly once";
}

TEST_F(VideoImageFixture, AnInactivePlayerNeitherLoadsNorCallsBack) {
    auto* image = Make(false);
    int ready = 0;
    image->PlayURL(Clip(), [&] { ++ready; });
    // Enough frames for an enabled player to have prepared, as the test above needs only two.
    Frames(3);
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(image->HasRenderTexture());
}

}  // namespace
}  // namespace ViewsTest
