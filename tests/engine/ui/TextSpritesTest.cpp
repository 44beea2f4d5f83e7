// Which set a text's sprite tags draw from: its own set, then the shared set
// for tags by name; a tag by index never reaches the shared set.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

namespace UiTest {
namespace {

// Builds a set of 16 x 16 sprites side by side on a blank 64 x 16 texture, which has room for
// four. The order of the names gives the indices, from 0.
std::shared_ptr<Engine::SpriteAtlas> Set(std::initializer_list<const char*> names) {
    auto atlas = std::make_shared<Engine::SpriteAtlas>(Engine::Texture::Create(64, 16, {255, 255, 255, 255}));
    float x = 0;
    for (const char* name : names) {
        atlas->Add(name, Engine::Rect(x, 0, 16, 16));
        x += 16;
    }
    return atlas;
}

struct TextSpritesTest : UiFixture {
    // The shared set is static and would outlive the test, so it is cleared here even when a test
    // ends early.
    ~TextSpritesTest() override { Engine::Text::SetDefaultSprites(nullptr); }
    // The names of the sprites the text lays out, in order.
    std::vector<std::string> Drawn(const std::string& markup, std::shared_ptr<Engine::SpriteAtlas> own) {
        auto* t = Box(canvasObject, "Text", 300, 300, 600, 100)->GetGameObject().AddComponent<Engine::Text>();
        t->SetSprites(std::move(own));
        t->SetText(markup);
        std::vector<std::string> names;
        // Plain characters give items without a sprite, so the "5" in the markups adds no name.
        for (const auto& item : t->Layout().items)
            if (item.sprite) names.push_back(item.sprite->Name());
        // The names are copied by now, so the text can go at once and the next call starts without
        // it.
        Engine::GameObject::DestroyImmediate(&t->GetGameObject());
        return names;
    }
};

}  // namespace

TEST_F(TextSpritesTest, NamesFallBackToTheSharedSetAndIndicesNever) {
    Engine::Text::SetDefaultSprites(Set({"token", "up-arrow"}));
    auto prizes = Set({"glyph-0", "glyph-1", "glyph-2"});
    using Names = std::vector<std::string>;
    // The shared set has a sprite at index 1 too, so the empty result of the second case shows
    // that an index does not fall back. With prizes as the own set, the same tag gives "glyph-1".
    struct Case {
        const char* markup;
        std::shared_ptr<Engine::SpriteAtlas> own;
        Names drawn;
    } cases[] = {
        {R"(<sprite name="up-arrow"/>5)", nullptr, Names{"up-arrow"}},
        {R"(<sprite="DynamicIcons" index=1>5)", nullptr, Names{}},
        {R"(<sprite="DynamicIcons" index=1>5)", prizes, Names{"glyph-1"}},
        {R"(<sprite name="token"/><sprite index=2>)", prizes, Names{"token", "glyph-2"}},
        {R"(<sprite name="missing"/>5)", prizes, Names{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(Drawn(c.markup, c.own), c.drawn);
    }
    Engine::Text::SetDefaultSprites(nullptr);
    // The same markup drew "up-arrow" in the first case, so only the cleared shared set can
    // account for the difference.
    EXPECT_EQ(Drawn(R"(<sprite name="up-arrow"/>5)", nullptr), Names{}) << "no shared set: nothing";
}

}  // namespace UiTest
