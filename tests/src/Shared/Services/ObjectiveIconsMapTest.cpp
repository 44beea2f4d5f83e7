#include <gtest/gtest.h>

#include "src/Shared/Services/ObjectiveIconsMap.h"

using namespace Quorvel::Common::Services;

namespace {

std::shared_ptr<Engine::Sprite> Icon(const std::string& name) {
    return std::make_shared<Engine::Sprite>(Engine::Texture::Create(1, 1), name);
}

}  // namespace

TEST(ObjectiveIconsMap, KeysPickTheirIconsByObjectiveId) {
    auto map = std::make_unique<ObjectiveIconsMap>();
    auto a = Icon("a"), b = Icon("b"), c = Icon("c"), d = Icon("d");
    map->objectiveIcons = {{"wins", {a, b, c}}, {"empty", {}}, {"streak", {a}}, {"streak", {d}}};
    auto* held = map.get();
    ObjectiveIconsMap::SetInstance(std::move(map));
    ASSERT_EQ(ObjectiveIconsMap::Instance(), held);
    struct Case {
        std::string key;
        std::int64_t id;
        std::shared_ptr<Engine::Sprite> icon;
    };
    const Case cases[] = {
        {"wins", 0, a},         {"wins", 4, b},   {"wins", -4, b},  // |id| mod 3
        {"wins", INT64_MIN, c},                                     // 2^63 mod 3 = 2
        {"streak", 7, d},                                           // the later set with the key wins
        {"empty", 1, nullptr},  {"", 1, nullptr}, {"none", 1, nullptr},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(held->GetObjectiveIconByKey(k.key, k.id), k.icon) << k.key << " " << k.id;
    }
    ObjectiveIconsMap::Init();  // already loaded: kept as it is
    EXPECT_EQ(ObjectiveIconsMap::Instance(), held);
    ObjectiveIconsMap::SetInstance(nullptr);
}

TEST(ObjectiveIconsMap, ReadsItsSetsFromJson) {
    auto map = ObjectiveIconsMap::FromJson(
        R"({"objectiveIcons":[{"key":"wins","icons":["Missing/one.png"]},{"key":"play"}]})");
    ASSERT_EQ(map->objectiveIcons.size(), 2u);
    EXPECT_EQ(map->objectiveIcons[0].Key, "wins");
    EXPECT_TRUE(map->objectiveIcons[0].Icons.empty());  // the picture is not in the store
    EXPECT_EQ(map->DefaultCurrencySprite, nullptr);
    EXPECT_TRUE(ObjectiveIconsMap::FromJson("not json")->objectiveIcons.empty());
}

// The catalogue the app ships: every sprite it names is in the store, so
// the goal cards and prize texts never fall back to nothing.
TEST(ObjectiveIconsMap, TheShippedCatalogueLoadsAtStartWithEverySprite) {
    ObjectiveIconsMap::SetInstance(nullptr);
    ObjectiveIconsMap::Init();
    auto* map = ObjectiveIconsMap::Instance();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->DefaultCurrencySprite, nullptr);
    EXPECT_NE(map->DefaultBoxSprite, nullptr);
    EXPECT_NE(map->TokenSprite, nullptr);
    EXPECT_NE(map->SecondaryCurrencySprite, nullptr);
    ASSERT_FALSE(map->objectiveIcons.empty());
    for (const auto& set : map->objectiveIcons) {
        EXPECT_FALSE(set.Icons.empty()) << set.Key;
        for (const auto& icon : set.Icons) EXPECT_NE(icon, nullptr) << set.Key;
        EXPECT_NE(map->GetObjectiveIconByKey(set.Key, 1), nullptr) << set.Key;
    }
    // A picture named twice is decoded once: the "tokens" set's first icon is the token sprite.
    const auto tokens = map->GetObjectiveIconByKey("tokens", 0);
    EXPECT_EQ(tokens, map->TokenSprite);
    EXPECT_EQ(tokens->Name(), "Sprites/Token.png");
    ObjectiveIconsMap::SetInstance(nullptr);
}
