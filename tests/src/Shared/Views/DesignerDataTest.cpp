// The designer data of the goal containers and of the tutorials: the shipped
// assets read, names resolve, and data that does not read is refused.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/Records/GameTypes.h"
#include "src/Shared/Services/Implementations/ResourcesAssetService.h"
#include "src/Shared/Views/Goals/GoalDataProvider.h"
#include "src/Shared/Views/Goals/TutorialConfig.h"

namespace {

using namespace Quorvel::Common::Views;

// Two records share the name Season, and the later one replaces the earlier as a whole. The JSON
// also mixes enum values given by name and by number, and both forms must read.
TEST(GoalDataProvider, UnknownNamesGetAFreshCopyOfTheDefaultAndALaterRecordWins) {
    auto provider = GoalDataProvider::FromJson(R"({
        "defaultContainerData": {"Name": "Default", "GoalCardTemplate": "GoalCard",
                                 "GoalTimerDisplayOption": "Basic", "DisplayStyle": 0},
        "containerData": [
            {"Name": "Season", "GoalCardTemplate": "First", "DisplayStyle": "SetsOfThree"},
            {"Name": "Season", "GoalCardTemplate": "Second", "GoalTimerDisplayOption": 2,
             "RetainClaimedCards": true, "ParentContainer": "Home Season"}
        ]})");
    provider.Load();
    auto season = provider.GetContainerData("Season");
    EXPECT_EQ(season.GoalCardTemplate, "Second");
    EXPECT_EQ(season.GoalTimerDisplayOption, GoalTimerDisplayOption::Season);
    // The later record gives no DisplayStyle. The result is All and not SetsOfThree, so fields are
    // not merged from the earlier record of the same name.
    EXPECT_EQ(season.DisplayStyle, GoalContainerDisplayStyle::All);
    EXPECT_TRUE(season.RetainClaimedCards);
    EXPECT_EQ(season.ParentContainer, "Home Season");

    // No record is called Weekly, so the default's values come back under the name that was asked
    // for.
    auto weekly = provider.GetContainerData("Weekly");
    EXPECT_EQ(weekly.Name, "Weekly");
    EXPECT_EQ(weekly.GoalCardTemplate, "GoalCard");
    EXPECT_EQ(weekly.GoalTimerDisplayOption, GoalTimerDisplayOption::Basic);
    // Lookups return copies: after this change a second lookup still gives GoalCard, and the
    // default itself keeps its own name.
    weekly.GoalCardTemplate = "Changed";
    EXPECT_EQ(provider.GetContainerData("Weekly").GoalCardTemplate, "GoalCard");
    EXPECT_EQ(provider.defaultContainerData.Name, "Default");
}

TEST(GoalDataProvider, DataThatDoesNotReadIsRefused) {
    // One fault per text: a root that is not an object, records that are not a list, an unknown
    // enum name, an enum number out of range, a string for a boolean, a number for a string, and
    // JSON that breaks off. Each must end in a runtime_error, so a caller can handle them alike.
    const char* bad[] = {
        "[]",
        R"({"containerData": {}})",
        R"({"containerData": [{"DisplayStyle": "Sideways"}]})",
        R"({"containerData": [{"GoalTimerDisplayOption": 7}]})",
        R"({"containerData": [{"RetainClaimedCards": "yes"}]})",
        R"({"containerData": [{"Name": 3}]})",
        "{",
    };
    for (const char* text : bad) EXPECT_THROW(GoalDataProvider::FromJson(text), std::runtime_error) << text;
}

// Works on the one shared provider, built from the shipped asset by Init. The Reset before it
// drops whatever an earlier test left, and the one at the end does the same for later tests.
TEST(GoalDataProvider, TheShippedDataLaysOutTheScreensCategories) {
    GoalDataProvider::Reset();
    GoalDataProvider::Init();
    ASSERT_NE(GoalDataProvider::Instance(), nullptr);
    // Refers to the shared instance, so it must not be used after the closing Reset.
    const auto& provider = *GoalDataProvider::Instance();
    EXPECT_FALSE(provider.containerData.empty());
    for (const char* name : {"Daily Challenges", "Season", "Training Season", "Season Daily", "Training",
                             "Home Daily", "Home Season"}) {
        auto data = provider.GetContainerData(name);
        EXPECT_EQ(data.Name, name);
        EXPECT_FALSE(data.GoalCardTemplate.empty()) << name;
        EXPECT_FALSE(data.GoalCategoryContainerTemplate.empty()) << name;
        // A parent is optional, and an empty name stands for none. When one is given, it has to
        // differ from the container's own name.
        if (!data.ParentContainer.empty()) {
            EXPECT_NE(data.ParentContainer, name) << "a container is not its own parent";
        }
    }
    EXPECT_EQ(provider.GetContainerData("Season").GoalTimerDisplayOption, GoalTimerDisplayOption::Season);
    EXPECT_EQ(provider.GetContainerData("Season Daily").GoalTimerDisplayOption,
              GoalTimerDisplayOption::BoxDaily);
    GoalDataProvider::Reset();
}

// Loads are counted per name and folder, so each Load here is matched by an UnloadAsset with the
// same pair, and the count must then be back at 0.
TEST(TutorialConfig, EveryGameHasItsTutorialCards) {
    Quorvel::Common::Services::ResourcesAssetService assets;
    using Quorvel::Games::Common::GameTypes;
    for (auto game : {GameTypes::MagnetGame, GameTypes::AsteroidGame, GameTypes::ShootingGalleryGame,
                      GameTypes::OmbritGame, GameTypes::TemplateGame}) {
        // The enum's name is also the asset's name, so renaming a game type means renaming its
        // tutorial asset too.
        const std::string name = Quorvel::Common::Networking::EnumToString(game);
        auto config = TutorialConfig::Load(assets, name);
        // Stops the test here when the asset is missing, since the next lines read through the
        // result.
        ASSERT_TRUE(config) << name;
        EXPECT_GT(config->Data.ContentSize.x, 0) << name;
        EXPECT_GT(config->Data.ContentSize.y, 0) << name;
        ASSERT_FALSE(config->Data.Cards.empty()) << name;
        for (const auto& card : config->Data.Cards) {
            EXPECT_FALSE(card.Title.empty()) << name;
            // A card may go without a picture, but a key that is given must lead to an existing
            // resource.
            if (!card.SpriteKey.empty()) {
                EXPECT_TRUE(Engine::Resources::Exists(card.SpriteKey)) << card.SpriteKey;
            }
        }
        assets.UnloadAsset(name, TutorialConfig::FOLDER);
        EXPECT_EQ(assets.ReferenceCount(name, TutorialConfig::FOLDER), 0);
    }
    // A missing asset gives an empty result and no exception. The unload that follows has to go
    // through quietly as well.
    EXPECT_FALSE(TutorialConfig::Load(assets, "NoSuchGame"));
    assets.UnloadAsset("NoSuchGame", TutorialConfig::FOLDER);
}

// Each game's "How to Play" cards name that game and say how it is played:
// its own choice, in its own words, and no card text shared with another game.
TEST(TutorialConfig, EachGamesCardsSayHowThatGameIsPlayed) {
    Quorvel::Common::Services::ResourcesAssetService assets;
    struct Case {
        const char* game;
        const char* title;
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {"MagnetGame", "How to Play Feldcrank", {"charge", "magnet", "higher charge"}},
        {"AsteroidGame", "How to Play Drellion", {"boost of 0, 1 or 2", "asteroid", "fuel"}},
        {"OmbritGame", "How to Play Ombrith", {"miner", "thief", "lane", "bat"}},
        {"ShootingGalleryGame", "How to Play Jabberlow", {"Fire!", "water meter", "monkey"}},
    };
    // Lives across all the games, so a card text is compared with those of the earlier games and
    // with the earlier cards of its own. A text seen before makes insert return false.
    std::set<std::string> bodies;
    for (const auto& c : cases) {
        auto config = TutorialConfig::Load(assets, c.game);
        ASSERT_TRUE(config) << c.game;
        ASSERT_FALSE(config->Data.Cards.empty()) << c.game;
        EXPECT_EQ(config->Data.Cards.front().Title, c.title);
        std::string all;
        for (const auto& card : config->Data.Cards) {
            // The bodies are joined so that a word may stand in any card. The line break between
            // them keeps the end of one card and the start of the next from forming a word
            // together.
            all += card.Body + "\n";
            // The closing card may say what every game shares (how a match is won).
            if (&card != &config->Data.Cards.back())
                EXPECT_TRUE(bodies.insert(card.Body).second) << c.game << " shares its card: " << card.Body;
        }
        // The search is case-sensitive and takes the words as plain substrings, so "lane" would
        // also be found inside a longer word.
        for (const char* word : c.words) EXPECT_NE(all.find(word), std::string::npos) << c.game << ": " << word;
        assets.UnloadAsset(c.game, TutorialConfig::FOLDER);
    }
}

TEST(TutorialConfig, CardsReadWithOptionalPicturesAndBadDataIsRefused) {
    // The JSON field SpriteRef arrives as SpriteKey on the card. Each card leaves out some fields,
    // and those must read as empty strings and not as errors.
    auto config = TutorialConfig::FromJson(R"({"Data": {"ContentSize": {"x": 10, "y": 20.5},
        "Cards": [{"Title": "A", "Body": "B", "SpriteRef": "Pics/a"}, {"Title": "C", "VideoRef": "Clips/c"}]}})");
    ASSERT_EQ(config.Data.Cards.size(), 2u);
    // 20.5 has an exact binary form, so comparing the floats for equality is sound here.
    EXPECT_EQ(config.Data.ContentSize.y, 20.5f);
    EXPECT_EQ(config.Data.Cards[0].SpriteKey, "Pics/a");
    EXPECT_EQ(config.Data.Cards[0].VideoRef, "");
    EXPECT_EQ(config.Data.Cards[1].VideoRef, "Clips/c");
    EXPECT_EQ(config.Data.Cards[1].ButtonLabel, "");
    // Covers a missing Data object, cards that are not a list, a size given as a string and a
    // title given as a number.
    for (const char* text :
         {R"({})", R"({"Data": {"Cards": {}}})", R"({"Data": {"ContentSize": {"x": "1"}}})",
          R"({"Data": {"Cards": [{"Title": 1}]}})"})
        EXPECT_THROW(TutorialConfig::FromJson(text), std::runtime_error) << text;
}

}  // namespace
