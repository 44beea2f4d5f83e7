// The client's own pictures: every picture a name in the code or in the
// designer data stands for is shipped and drawn (none falls back to a bare
// square): the icon set, the logo, the window icon, the goals' icons, the
// games' icons and a logo of its own for each event theme.

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "src/Shared/Components/Icons/AppIcons.h"
#include "src/Shared/Networking/MockData/TutorialMockData.h"
#include "src/Shared/Networking/Records/GameTypes.h"
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"
#include "src/Shared/Services/ObjectiveIconsMap.h"

using Quorvel::Common::Components::AppIcons;

namespace {

// How many pixels of the sprite's rectangle are at least half opaque.
int OpaquePixels(const Engine::Sprite& sprite) {
    const auto& texture = sprite.GetTexture();
    if (!texture || !texture->HasPixels()) return 0;
    const auto r = sprite.TextureRect();
    int count = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (texture->GetPixel(x, y).a >= 128) ++count;
    return count;
}

// A drawn picture: some of it is opaque, and not all of it (a bare square is).
void ExpectDrawn(const std::shared_ptr<Engine::Sprite>& sprite, const std::string& what) {
    ASSERT_NE(sprite, nullptr) << what;
    const auto size = sprite->Size();
    const int all = static_cast<int>(size.x * size.y);
    const int opaque = OpaquePixels(*sprite);
    EXPECT_GT(opaque, all / 10) << what << " is (nearly) empty";
    EXPECT_LT(opaque, all) << what << " is a filled rectangle";
}

std::shared_ptr<Engine::Sprite> Shipped(const std::string& key) {
    auto bytes = Engine::Resources::LoadBytes(key);
    return bytes ? Engine::Sprite::FromBytes(*bytes, key) : nullptr;
}

}  // namespace

TEST(ShippedPictures, EveryIconOfTheSetAndTheClientsOwnPicturesAreDrawn) {
    for (const char* name : {AppIcons::DISC, AppIcons::RING, AppIcons::PERSON, AppIcons::HOME,
                             AppIcons::TOWER, AppIcons::GOALS, AppIcons::MATCHUPS, AppIcons::EVENTS,
                             AppIcons::BOLT, AppIcons::PHONE, AppIcons::LOCK, AppIcons::CHECK})
        ExpectDrawn(AppIcons::Get(name), name);
    for (const char* key : {AppIcons::LOGO, AppIcons::WINDOW_ICON, AppIcons::GOAL})
        ExpectDrawn(AppIcons::Picture(key), key);
    EXPECT_EQ(AppIcons::Picture(AppIcons::LOGO), AppIcons::Picture(AppIcons::LOGO))
        << "decoded once while held";
    {
        // An icon shown keeps its set: the next icon comes from the same texture, not a second load.
        const auto home = AppIcons::Get(AppIcons::HOME);
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(AppIcons::Get(AppIcons::TOWER)->GetTexture(), home->GetTexture());
    }
    EXPECT_EQ(AppIcons::Get("no-such-icon"), nullptr);
    EXPECT_EQ(AppIcons::Picture("Sprites/NoSuchPicture"), nullptr);
}

TEST(ShippedPictures, EveryGoalIconKeyAndPrizeHasAPictureOfItsOwn) {
    using Quorvel::Common::Services::ObjectiveIconsMap;
    ObjectiveIconsMap::SetInstance(nullptr);
    ObjectiveIconsMap::Init();
    auto* map = ObjectiveIconsMap::Instance();
    ASSERT_NE(map, nullptr);
    // The icon keys the goals are sent with.
    for (const char* key : {"play", "win", "streak", "tokens", "box", "season", "magnet", "random", "tower",
                            "settings", "asteroid"}) {
        SCOPED_TRACE(key);
        auto icon = map->GetObjectiveIconByKey(key, 1);
        ExpectDrawn(icon, key);
    }
    for (const auto& sprite :
         {map->DefaultCurrencySprite, map->DefaultBoxSprite, map->TokenSprite, map->SecondaryCurrencySprite})
        ExpectDrawn(sprite, sprite ? sprite->Name() : "a prize sprite");
    // The tokens' prize is the token of the texts: a coin with a star, not a flat disc.
    ASSERT_NE(map->TokenSprite, nullptr);
    const auto& token = *map->TokenSprite->GetTexture();
    EXPECT_NE(token.GetPixel(32, 32), token.GetPixel(32, 52)) << "face and rim differ";
    ObjectiveIconsMap::SetInstance(nullptr);
}

TEST(ShippedPictures, EveryGameAndTheTutorialBotHaveTheirPictures) {
    using Quorvel::Games::Common::GameTypes;
    std::vector<std::string> games;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<GameTypes>>([&](auto e) {
        if (e.value != GameTypes::Unknown) games.push_back(e.name);
    });
    ASSERT_EQ(games.size(), 5u);
    for (const auto& game : games) ExpectDrawn(Shipped("Icons/" + game), game);
    // The tutorial's bot, whose picture the built-in mock data names.
    ExpectDrawn(Shipped(Quorvel::Common::Networking::MockData::TutorialMockData::BOT_PICTURE_RESOURCE),
                "the tutorial bot");
}

TEST(ShippedPictures, EachEventThemeHasALogoOfItsOwn) {
    using Quorvel::Common::Services::SpecialEventsDataProvider;
    auto text = Engine::Resources::LoadText(SpecialEventsDataProvider::ASSET_KEY);
    ASSERT_TRUE(text);
    auto provider = SpecialEventsDataProvider::FromJson(*text);
    ASSERT_NE(provider, nullptr);
    ExpectDrawn(provider->defaultSpecialEventData.Icon, "the default theme");
    ASSERT_FALSE(provider->specialEventsData.empty());
    std::set<std::string> logos;
    for (const auto& theme : provider->specialEventsData) {
        const std::string what = "theme " + std::to_string(static_cast<int>(theme.Key));
        ExpectDrawn(theme.Icon, what);
        if (theme.Icon) EXPECT_TRUE(logos.insert(theme.Icon->Name()).second) << what << " shares its logo";
    }
}
