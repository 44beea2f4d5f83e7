// The profile picture avatar: rank badge, experience ring bounds and
// animation, picture aspect, click handler, and late remote pictures.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Texture.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "tests/src/Shared/Components/WidgetsTestSupport.h"

using namespace Quorvel::Common::Components;
using Quorvel::Common::Services::RemoteAsset;
using WidgetsTests::WidgetsTest;

namespace {

// The rect keeps the sizes as given, while the texture's sides are cut to whole numbers and held
// at 1 or more. Picture(0, 50, ...) thus has a 1x50 texture under a rect of width 0, which lets
// the aspect test try a picture without a width.
std::shared_ptr<Engine::Sprite> Picture(float w, float h, const char* name) {
    auto texture = Engine::Texture::Create(std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h)),
                                           {200, 120, 80, 255});
    return std::make_shared<Engine::Sprite>(texture, Engine::Rect(0, 0, w, h), Engine::SpriteBorder{}, name);
}

struct AvatarTest : WidgetsTest {
    ProfilePictureAvatar* avatar = nullptr;
    AvatarTest() {
        avatar = ProfilePictureAvatar::Create(canvas, "Avatar", 200);
        // Set before the first frame runs, so the avatar has a fallback picture from its start.
        avatar->DefaultAvatarSprite = Picture(64, 64, "default");
        Frames(1);
    }
    // Reads x alone, as the aspect correction is checked on the horizontal scale.
    float Scale() const { return avatar->pictureRect->LocalScale().x; }
};

}  // namespace

TEST_F(AvatarTest, ARankOfMinusOneShowsNoBadgeAndNoText) {
    avatar->SetRank(12);
    EXPECT_TRUE(avatar->rankBadge->ActiveSelf());
    EXPECT_EQ(avatar->rankLabel->GetText(), "12");
    // The label held "12" before, so the empty text shows that it is cleared and not just hidden
    // along with the badge.
    avatar->SetRank(-1);
    EXPECT_FALSE(avatar->rankBadge->ActiveSelf());
    EXPECT_EQ(avatar->rankLabel->GetText(), "");
    avatar->SetRank(5);
    EXPECT_TRUE(avatar->rankBadge->ActiveSelf());
    EXPECT_EQ(avatar->rankLabel->GetText(), "5");

    avatar->rankBadge = nullptr;  // a label without a badge
    // The label holds "5" here, so the text must be cleared even when there is no badge to switch
    // off.
    avatar->SetRank(-1);
    EXPECT_EQ(avatar->rankLabel->GetText(), "") << "never \"-1\"";
}

TEST_F(AvatarTest, TheRingStaysWithinItsBoundsAndAnimates) {
    // A fill well above the 0.04 floor, so that three frames into the tween the value can be
    // caught strictly between the two.
    avatar->xpRing->SetFillAmount(0.3f);
    auto tween = avatar->SetXP(0.0f, false);
    Frames(3);
    EXPECT_LT(avatar->xpRing->FillAmount(), 0.3f);
    EXPECT_GT(avatar->xpRing->FillAmount(), 0.04f);
    host.RunFor(0.5);
    EXPECT_NEAR(avatar->xpRing->FillAmount(), 0.04f, 1e-5f) << "never below the floor";
    EXPECT_TRUE(tween.IsCompleted());

    // Even a snap is not applied inside the call: the fill still reads 0.04 right after it and is
    // 0.9, the upper bound for an XP of 1, two frames later.
    auto snap = avatar->SetXP(1.0f, true);
    EXPECT_NEAR(avatar->xpRing->FillAmount(), 0.04f, 1e-5f) << "set when the task completes";
    Frames(2);
    EXPECT_TRUE(snap.IsCompleted());
    EXPECT_NEAR(avatar->xpRing->FillAmount(), 0.9f, 1e-5f);

    // A raw fill of 0 lies below the 0.04 floor. SetXP(0) must compare with this raw fill, because
    // comparing after clamping would start a tween up to 0.04.
    avatar->xpRing->SetFillAmount(0);
    auto same = avatar->SetXP(0.0f, false);  // equal to the fill: nothing
    host.RunFor(0.5);
    EXPECT_TRUE(same.IsCompleted());
    EXPECT_EQ(avatar->xpRing->FillAmount(), 0);
}

TEST_F(AvatarTest, PicturesAreScaledToTheirAspect) {
    struct Case {
        // The expected scale is height over width plus 0.01: 50x100 gives 2 + 0.01 and 100x50
        // gives 0.5 + 0.01. A width of 0 cannot be divided by and takes the square's 1.01.
        float w, h, scale;
    };
    for (const Case c :
         {Case{100, 100, 1.01f}, Case{50, 100, 2.01f}, Case{100, 50, 0.51f}, Case{0, 50, 1.01f}}) {
        avatar->SetSprite(Picture(c.w, c.h, "p"));
        EXPECT_NEAR(Scale(), c.scale, 1e-5f) << c.w << "x" << c.h;
    }
    // Leaves the scale at 0.51, so the 1.01 below proves that going back to the default sprite
    // works out the aspect again.
    avatar->SetSprite(Picture(100, 50, "p"));
    avatar->SetToDefaultSprite();
    EXPECT_EQ(avatar->Sprite(), avatar->DefaultAvatarSprite);
    EXPECT_NEAR(Scale(), 1.01f, 1e-5f);
}

TEST_F(AvatarTest, ALateRemotePictureNeverReplacesANewerOne) {
    // Both callbacks are taken before either is answered, as with two requests in flight. They are
    // then answered in reverse order.
    auto first = avatar->RemoteSpriteCallback();
    auto second = avatar->RemoteSpriteCallback();
    auto newer = Picture(64, 64, "second");
    second(RemoteAsset{"https://pics.example/2", newer});
    first(RemoteAsset{"https://pics.example/1", Picture(64, 64, "first")});  // arrives late
    // Compares the shared pointers, so two pictures of the same size are still told apart.
    EXPECT_EQ(avatar->Sprite(), newer);

    auto pending = avatar->RemoteSpriteCallback();
    auto chosen = Picture(32, 32, "chosen");
    avatar->SetSprite(chosen);  // set directly: newer than the pending request
    pending(RemoteAsset{"https://pics.example/3", Picture(64, 64, "third")});
    EXPECT_EQ(avatar->Sprite(), chosen);

    auto failed = avatar->RemoteSpriteCallback();
    // The callback is the latest one, so its null sprite counts as an answer and replaces the
    // chosen picture with the default.
    failed(RemoteAsset{"https://pics.example/4", nullptr});
    EXPECT_EQ(avatar->Sprite(), avatar->DefaultAvatarSprite) << "a failed picture shows the default";

    auto afterDestroy = avatar->RemoteSpriteCallback();
    // The callback outlives its avatar here and must notice that by itself. The avatar pointer
    // dangles from this line on, so nothing after it may use the avatar.
    Engine::GameObject::DestroyImmediate(&avatar->GetGameObject());
    afterDestroy(RemoteAsset{"https://pics.example/5", Picture(8, 8, "gone")});  // must not crash
}

TEST_F(AvatarTest, OnlyOneClickHandlerIsAttached) {
    // Without a handler the picture takes no taps; adding one turns the button on and removing it
    // turns the button off.
    EXPECT_FALSE(avatar->pictureButton->Interactive());
    int first = 0, second = 0;
    avatar->AddOnClick([&] { ++first; });
    // The second handler is dropped and does not replace the first, as the counts after the click
    // show.
    avatar->AddOnClick([&] { ++second; });
    EXPECT_TRUE(avatar->pictureButton->Interactive());
    Click(*avatar->pictureButton);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    avatar->RemoveOnClick();
    EXPECT_FALSE(avatar->pictureButton->Interactive());
    // Waits out the one-second click guard. Otherwise the next click would be dropped by the guard
    // and prove nothing about the removed handler.
    host.RunFor(1.1);
    // Turned on by hand because RemoveOnClick turned it off, so that the click does reach the
    // button and finds no handler.
    avatar->pictureButton->SetInteractive(true);
    Click(*avatar->pictureButton);
    EXPECT_EQ(first, 1);
}
