// A player without a picture: the avatar shows their initials on a colour
// of their own (the same for the same name), a neutral head without a
// name, and never a bare square; a picture, when it comes, replaces them.
// The frames are also written to PNGs in the temporary folder for a look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "tests/src/Shared/Components/RenderTestSupport.h"

using namespace Quorvel::Common::Components;
using ComponentsTests::RenderTest;

namespace {

const Engine::Color32 BACKGROUND{30, 40, 60, 255};

bool Near(Engine::Color32 a, Engine::Color32 b, int slack = 6) {
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
}

struct AvatarInitialsTest : RenderTest {
    AvatarInitialsTest() {
        auto* back = Engine::GameObject::Create<Engine::RectTransform>("Background", canvas);
        back->GetTransformAs<Engine::RectTransform>()->Stretch();
        back->AddComponent<Engine::Image>()->SetColor(BACKGROUND.ToColor());
    }
    ProfilePictureAvatar* Avatar(Engine::Vector2 at) {
        auto* avatar = ProfilePictureAvatar::Create(canvas, "Avatar", 200);
        avatar->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(at);
        return avatar;
    }
    void Draw() {
        Frames(2);
        Engine::Canvas::ForceUpdateCanvases();
    }
};

}  // namespace

TEST(AvatarInitials, TheInitialsAreTheFirstLettersOfTheFirstTwoWords) {
    struct Case {
        const char* name;
        const char* initials;
    };
    for (const Case c :
         {Case{"ada", "A"}, Case{"john_smith", "JS"}, Case{"mary.ann.lee", "MA"}, Case{"  bo  ", "B"},
          Case{"x9", "X"}, Case{"9lives", "9"}, Case{"___", ""}, Case{"", ""},
          Case{"\xC3\xA9lan vital", "\xC3\xA9V"}, Case{"Zo\xC3\xAB", "Z"}, Case{"<b>bold</b>", "BB"}})
        EXPECT_EQ(ProfilePictureAvatar::Initials(c.name), c.initials) << c.name;
}

TEST(AvatarInitials, EachNameKeepsItsColourAndNamesSpreadOverThePalette) {
    EXPECT_EQ(ProfilePictureAvatar::InitialsColor("ada"), ProfilePictureAvatar::InitialsColor("ada"));
    EXPECT_EQ(ProfilePictureAvatar::InitialsColor("Ada"), ProfilePictureAvatar::InitialsColor("ada"))
        << "letter case aside";
    // The same on every run and build: a player's colour never changes.
    EXPECT_EQ(Engine::Color32::From(ProfilePictureAvatar::InitialsColor("localplayer")),
              (Engine::Color32{150, 95, 60, 255}));
    std::set<std::uint32_t> colours;
    for (const char* name : {"ada", "bo", "cy", "Marlow", "Kestrel", "Tamsin", "Quill", "Ossian",
                             "localplayer", "eve", "finn", "gus", "hal", "ivy", "jo", "kit"}) {
        const auto c = Engine::Color32::From(ProfilePictureAvatar::InitialsColor(name));
        colours.insert((c.r << 16) | (c.g << 8) | c.b);
    }
    EXPECT_GE(colours.size(), 6u) << "sixteen names fall on many colours";
}

TEST_F(AvatarInitialsTest, APlayerWithoutAPictureShowsTheirInitialsOnTheirColour) {
    auto* named = Avatar({-150, 200});
    named->SetPlayerName("ada lovelace");
    auto* nameless = Avatar({150, 200});
    Draw();
    Save("quorvel_avatar_initials.png");

    ASSERT_TRUE(named->ShowsInitials());
    EXPECT_EQ(named->Sprite(), nullptr) << "no picture of the player is shown";
    EXPECT_EQ(named->initialsLabel->GetText(), "AL");
    const auto colour = Engine::Color32::From(ProfilePictureAvatar::InitialsColor("ada lovelace"));
    const auto& picture = RectOf(*named->pictureImage);
    // Off the letters, inside the face: the player's colour.
    EXPECT_TRUE(Near(PixelAt(picture, -0.6f, 0), colour)) << "the face is the player's colour";
    EXPECT_TRUE(Near(PixelAt(picture, 0.6f, 0), colour));
    // The letters are drawn: light pixels in the middle of the face.
    EXPECT_GT(LightPixels(RectOf(*named->initialsLabel), 200, -0.3f, 0.3f), 20) << "the letters are drawn";
    // Round, not a square: the corners of the picture's box show what is behind.
    for (auto [fx, fy] : {std::pair{-0.95f, -0.95f}, std::pair{0.95f, 0.95f}, std::pair{-0.95f, 0.95f}}) {
        SCOPED_TRACE(fx * 10 + fy);
        EXPECT_TRUE(Near(PixelAt(picture, fx, fy), BACKGROUND))
            << "a corner of the picture is no white square";
    }

    ASSERT_TRUE(nameless->ShowsInitials());
    EXPECT_EQ(nameless->initialsLabel->GetText(), "");
    EXPECT_TRUE(nameless->initialsPerson->GetGameObject().ActiveInHierarchy()) << "a neutral head stands in";
    const auto face = PixelAt(RectOf(*nameless->pictureImage), -0.7f, 0);
    EXPECT_FALSE(Near(face, {255, 255, 255, 255}, 30)) << "never a white face";
    EXPECT_TRUE(Near(PixelAt(RectOf(*nameless->pictureImage), -0.95f, -0.95f), BACKGROUND));
}

TEST_F(AvatarInitialsTest, APictureReplacesTheInitialsAndTheyComeBackWithoutOne) {
    auto* avatar = Avatar({0, 0});
    avatar->SetPlayerName("bo");
    const auto picture =
        std::make_shared<Engine::Sprite>(Engine::Texture::Create(64, 64, {200, 120, 80, 255}),
                                         Engine::Rect(0, 0, 64, 64), Engine::SpriteBorder{}, "p");
    avatar->SetSprite(picture);
    Draw();
    EXPECT_FALSE(avatar->ShowsInitials());
    EXPECT_EQ(avatar->Sprite(), picture);
    EXPECT_FALSE(avatar->initialsLabel->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(Near(PixelAt(RectOf(*avatar->pictureImage), 0, 0), {200, 120, 80, 255}))
        << "the picture shows";

    avatar->SetToDefaultSprite();  // no default picture either: the initials again
    avatar->SetPlayerName("cy");   // a new name while they show
    Draw();
    EXPECT_TRUE(avatar->ShowsInitials());
    EXPECT_EQ(avatar->initialsLabel->GetText(), "C");
    EXPECT_TRUE(Near(PixelAt(RectOf(*avatar->pictureImage), -0.6f, 0),
                     Engine::Color32::From(ProfilePictureAvatar::InitialsColor("cy"))));

    // A default picture, when a screen gives one, wins over the initials.
    avatar->DefaultAvatarSprite = picture;
    avatar->SetToDefaultSprite();
    Draw();
    EXPECT_FALSE(avatar->ShowsInitials());
    EXPECT_EQ(avatar->Sprite(), picture);
}
