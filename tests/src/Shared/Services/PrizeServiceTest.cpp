/*
 * Runs a PrizeService on faked remote pictures, a recording help presenter and real currency and
 * item services, and checks the texts, sprites, atlas pixels and dialogs that come out. Every test
 * fills the global prize definitions through Define before the service's Init, which reads them
 * and gives glyphs to prizes with an icon in the order of definition. The locator, app data and
 * icon map are globals, so the fixture sets them up in its constructor and empties them in its
 * destructor. Help dialogs are checked in two steps: first the recorded call, then the action that
 * came with it.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/ui/RichText.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/Implementations/ItemService.h"
#include "src/Shared/Services/Implementations/PrizeService.h"
#include "src/Shared/Services/ObjectiveIconsMap.h"
#include "src/Shared/Services/StateData.h"
#include "support/LogCapture.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Services;
using Networking::NWPrize;
using Networking::NWPrizeConfig;
using Networking::PrizeType;

namespace {

// Opaque, so a painted pixel differs from a blank one in alpha as well as in colour.
constexpr Engine::Color32 RED{255, 0, 0, 255};

// Remote pictures: a plain colour square of the size given per URL; URLs
// without a size fail (no sprite), as a failed download does.
class FakeAssets : public IAssetService {
public:
    // Define enters 64 here for each config with an icon URL. A test changes or erases the entry
    // afterwards to get another size or a failed fetch.
    std::map<std::string, int> sizes;
    std::vector<std::string> asked;
    bool HasAsset(const std::string&) override { return false; }
    void UnloadAsset(const std::string&, const std::string&) override {}
    void UnloadAsset(const std::string&) override {}
    // Ends 50 ms after the request, so the caller really has to wait for its picture. The URL is
    // taken by value because the coroutine still reads it after that suspension, when a referenced
    // argument could be gone.
    Engine::Task<RemoteAsset> GetRemoteSprite(std::string url, RemoteCallback callback) override {
        asked.push_back(url);
        co_await Engine::Delay(50);
        // Starts without a sprite and is filled only for a known URL, so a failed fetch arrives as
        // an ordinary result and not as an exception.
        RemoteAsset result{url, nullptr};
        if (auto it = sizes.find(url); it != sizes.end()) {
            result.Sprite =
                std::make_shared<Engine::Sprite>(Engine::Texture::Create(it->second, it->second, RED));
        }
        // The callback is optional. When there is one, it sees the result before the awaiting
        // coroutine does, and both get the same asset.
        if (callback) callback(result);
        co_return result;
    }
    void CancelTransientImageRequests() override {}
    void CancelTransientImageRequest(const std::string&) override {}
    int ReferenceCount(const std::string&, const std::string&) const override { return 0; }

protected:
    // Every typed lookup gives null, in line with HasAsset, which reports that nothing is held.
    std::shared_ptr<void> GetAssetErased(const std::string&, const std::string&, std::type_index) override {
        return nullptr;
    }
};

// Writes each presenter call down as a short string, in order. Tests compare the last entry to see
// which dialog came up, and the number of entries to prove that none did. Actions are kept and not
// run, so a test decides when the user "presses" them.
struct HelpCalls : IPrizeHelpPresenter {
    std::vector<std::string> calls;
    // Replaced by each dialog that goes through Record. Item help, dismissals and screens leave it
    // alone, so it still holds the action of the last dialog that had one.
    Action lastAction;
    // Can hold any type, as the screens take different states. Reading it with the wrong type
    // makes any_cast throw, which fails the test.
    std::any lastState;
    // Joins title and description with colons, as in "item:Bonus Cash:Spend it". The sprite is not
    // recorded.
    void ShowItemHelp(const std::string& title, const std::string& description,
                      std::shared_ptr<Engine::Sprite>) override {
        calls.push_back("item:" + title + ":" + description);
    }
    void ShowSecondaryCurrencyHelp(Action a) override { Record("secondary", a); }
    void ShowMegaJumpHelp(Action a) override { Record("megajump", a); }
    void ShowBasicSpinHelp(Action a) override { Record("basicspin", a); }
    void ShowGemHelp(Action a) override { Record("gem", a); }
    void DismissCurrentGroup() override { calls.push_back("dismiss"); }
    void ShowScreen(const std::string& key, const std::any& state) override {
        calls.push_back("screen:" + key);
        lastState = state;
    }
    void Record(const std::string& what, Action a) {
        calls.push_back(what);
        lastAction = std::move(a);
    }
};

// An empty iconUrl leaves IconUrl unset instead of setting it to an empty string. Define then
// registers no picture, and the service spends no glyph on the prize.
NWPrizeConfig Config(std::string name, PrizeType type, std::string iconUrl = {},
                     std::string description = {}) {
    NWPrizeConfig c;
    c.Name = std::move(name);
    c.Type = type;
    if (!iconUrl.empty()) c.IconUrl = std::move(iconUrl);
    c.Description = std::move(description);
    return c;
}

// Keeps "no override" (nullopt) apart from an override that is set but empty, since the text cases
// cover both.
NWPrize Prize(std::string name, std::int64_t amount, std::optional<std::string> overrideText = std::nullopt,
              bool displayIcon = false) {
    NWPrize p(amount, std::move(name));
    p.OverrideText = std::move(overrideText);
    p.DisplayIcon = displayIcon;
    return p;
}

// Builds the tag expected in a text for one glyph. The index is the glyph's number in the atlas,
// counted from 0.
std::string Tag(int index) {
    return "<sprite=\"DynamicIcons\" index=" + std::to_string(index) + ">";
}

struct PrizeFixture : ::testing::Test {
    // Declared first, so it exists before the services are made and is destroyed after them.
    Engine::TestHost host;
    // Captures from before any service is made, so errors from construction and from Init are both
    // caught.
    TestSupport::LogCapture log;
    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    std::shared_ptr<HelpCalls> help = std::make_shared<HelpCalls>();
    std::shared_ptr<CurrencyService> currency = std::make_shared<CurrencyService>();
    std::shared_ptr<ItemService> items = std::make_shared<ItemService>();

    PrizeFixture() {
        // Bindings are global; whatever was bound earlier has to go before the fixture binds its
        // own.
        ServiceLocator::Clear();
        ServiceLocator::Bind<IAssetService>(assets);
        ServiceLocator::Bind<IPrizeHelpPresenter>(help);
        ServiceLocator::Bind<CurrencyService>(currency);
        ServiceLocator::Bind<IItemService>(items);
        ServiceLocator::Bind<IEventDispatchService>(std::make_shared<EventDispatchService>());
        StateData::AppData = {};
        StateData::AppData.PrizeDefinitions = Quorvel::Dictionary<std::string, NWPrizeConfig>::Empty();
        StateData::AppData.ItemDefinitions =
            Quorvel::Dictionary<std::string, Networking::NWItemDefinition>::Empty();
        // One fractional and one whole item. The flag decides the text: a fractional amount is
        // followed by the parts tag, a whole one is not.
        Networking::NWItemDefinition parts;
        parts.ItemType = "LoyaltyPointParts";
        parts.IsFractional = true;
        StateData::AppData.ItemDefinitions.Set("LoyaltyPointParts", parts);
        Networking::NWItemDefinition spin;
        spin.ItemType = "BasicSpin";
        StateData::AppData.ItemDefinitions.Set("BasicSpin", spin);
        // Two separate sprites, because the tests compare pointers and must be able to tell the
        // currency default from the box default.
        auto icons = std::make_unique<ObjectiveIconsMap>();
        icons->DefaultCurrencySprite =
            std::make_shared<Engine::Sprite>(Engine::Texture::Create(2, 2), "currency");
        icons->DefaultBoxSprite = std::make_shared<Engine::Sprite>(Engine::Texture::Create(2, 2), "box");
        ObjectiveIconsMap::SetInstance(std::move(icons));
    }
    // Clearing the locator also drops bindings a test added itself, such as the BottomBarService
    // of the help dialog test. The fixture's own pointers keep its services alive until the
    // members are destroyed.
    ~PrizeFixture() override {
        ObjectiveIconsMap::SetInstance(nullptr);
        StateData::AppData = {};
        ServiceLocator::Clear();
    }
    // Call this before Init, which reads the definitions. emplace keeps a size that is already
    // there, so only a size assigned after this call replaces the 64.
    void Define(const std::string& key, NWPrizeConfig config) {
        if (config.IconUrl) assets->sizes.emplace(*config.IconUrl, 64);
        StateData::AppData.PrizeDefinitions.Set(key, std::move(config));
    }
    void Define(NWPrizeConfig config) {
        // The name is copied out before the config is moved. Reading it inside the same call would
        // depend on the order in which the arguments are evaluated.
        const std::string key = config.Name.value_or("");
        Define(key, std::move(config));
    }
    // Initialises the items first and then the prizes, running each Init on the host, so the icons
    // are already painted when this returns. A small glyph count lets a test run out of cells.
    std::shared_ptr<PrizeService> Started(int glyphs = PrizeService::DEFAULT_GLYPH_COUNT) {
        host.Run(items->Init());
        auto service = std::make_shared<PrizeService>(glyphs);
        host.Run(service->Init());
        return service;
    }
};

}  // namespace

// Prizes without an icon take no glyph number: Shirt is the fifth definition, but Xp2 and Gems are
// passed over, so it gets glyph 2.
TEST_F(PrizeFixture, PrizeTextsWithGlyphs) {
    Define(Config("Xp1", PrizeType::XP, "http://icons/xp1.png"));       // glyph 0
    Define(Config("Xp2", PrizeType::XP));                               // no glyph
    Define(Config("Tokens", PrizeType::Tokens, "http://icons/t.png"));  // glyph 1
    Define(Config("Gems", PrizeType::Secondary));
    Define(Config("Shirt", PrizeType::Tangible, "http://icons/shirt.png"));       // glyph 2
    // Supplies the tag that fractional items put after their amount: 250 LoyaltyPointParts read as
    // glyph 4, "250 ", glyph 3.
    Define(Config("ItemParts", PrizeType::Item, "http://icons/parts.png"));       // glyph 3
    Define(Config("LoyaltyPointParts", PrizeType::Item, "http://icons/lp.png"));  // glyph 4
    Define(Config("BasicSpin", PrizeType::Item, "http://icons/spin.png"));        // glyph 5
    auto service = Started();

    struct Case {
        const char* name;
        NWPrize prize;
        std::optional<std::string> text;
    };
    // An empty override counts as none, so 3 shirts give glyph 2 and "3". A whole item ignores
    // even a filled override. An unknown prize has only its override to show, and without one the
    // result is nullopt, not an empty string. The currency rows take their expected text from the
    // bound CurrencyService, so they do not pin its format.
    const Case cases[] = {
        {"icon and amount", Prize("Xp1", 5), Tag(0) + "5"},
        {"bare amount without a glyph", Prize("Xp2", 7), "7"},
        {"tokens in the default format", Prize("Tokens", 500), currency->ToFormattedDefault(500)},
        {"secondary in its format", Prize("Gems", 20), currency->ToFormattedSecondary(20)},
        {"override text alone, escaped", Prize("Shirt", 1, "A <b>shirt</b>"),
         Engine::RichText::Escape("A <b>shirt</b>")},
        {"override text after the icon", Prize("Shirt", 1, "Shirt", true), Tag(2) + "Shirt"},
        {"empty override text", Prize("Shirt", 3, ""), Tag(2) + "3"},
        {"fractional item with the parts tag", Prize("LoyaltyPointParts", 250), Tag(4) + "250 " + Tag(3)},
        {"whole item ignores its override", Prize("BasicSpin", 2, "two spins", true), Tag(5) + "2"},
        {"unknown prize with override text", Prize("Nope", 9, "Mystery"), "Mystery"},
        {"unknown prize without one", Prize("Nope", 9), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = service->GetInlineSpriteStringFor(c.prize);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(service->GetInlineSpriteStringForItemParts(), Tag(3));
    EXPECT_EQ(service->GetPrizeTypeFor(Prize("Gems", 1)), PrizeType::Secondary);
    // An unknown name gives None instead of failing.
    EXPECT_EQ(service->GetPrizeTypeFor(Prize("Nope", 1)), PrizeType::None);
}

TEST_F(PrizeFixture, SpritesFallBackToTheCatalogueDefaults) {
    Define(Config("Xp1", PrizeType::XP, "http://icons/xp1.png"));
    Define(Config("Xp2", PrizeType::XP));
    Define(Config("Box", PrizeType::CurrencyBox, "http://icons/box.png"));
    Define(Config("PlainBox", PrizeType::CurrencyBox));
    auto service = Started();
    auto* icons = ObjectiveIconsMap::Instance();
    EXPECT_EQ(service->GetSpriteFor("Xp1", false), service->DynamicIcons()->Get(0));
    // A known prize without an icon gives null unless the second argument asks for the default. An
    // unknown name gives the default even when that argument is false.
    EXPECT_EQ(service->GetSpriteFor("Xp2", false), nullptr);
    EXPECT_EQ(service->GetSpriteFor("Xp2", true), icons->DefaultCurrencySprite);
    EXPECT_EQ(service->GetSpriteFor("Nope", false), icons->DefaultCurrencySprite);
    // Box is the second definition with an icon, hence glyph 1. The type counts too: Xp1 has a
    // glyph of its own but is no CurrencyBox, so it gets the default box.
    EXPECT_EQ(service->GetBoxSpriteFor(Prize("Box", 1)), service->DynamicIcons()->Get(1));
    EXPECT_EQ(service->GetBoxSpriteFor(Prize("PlainBox", 1)), icons->DefaultBoxSprite);
    EXPECT_EQ(service->GetBoxSpriteFor(Prize("Xp1", 1)), icons->DefaultBoxSprite);
    // No ItemParts prize is defined in this test, so the sprite falls back to the currency default
    // and the inline text to a plain word.
    EXPECT_EQ(service->GetSpriteForItemParts(), icons->DefaultCurrencySprite);
    EXPECT_EQ(service->GetInlineSpriteStringForItemParts(), "Pieces");
}

TEST_F(PrizeFixture, TooFewGlyphsOrARepeatedNameSkipsThatPrizeOnly) {
    Define(Config("A", PrizeType::XP, "http://icons/a.png"));
    Define(Config("B", PrizeType::XP, "http://icons/b.png"));
    // The dictionary accepts this entry because its key is new. The clash appears only in the
    // service, which finds prizes by Name.
    Define("B-again", Config("B", PrizeType::Tokens));         // the same prize name under another key
    Define(Config("C", PrizeType::XP, "http://icons/c.png"));  // no glyph left
    Define(Config("D", PrizeType::XP));                        // needs no glyph
    // With two glyphs, A takes 0 and B takes 1. The second B is refused for its name, C finds no
    // glyph, and D is still listed although it comes after both failures.
    auto service = Started(2);
    EXPECT_NE(service->Find("A"), nullptr);
    ASSERT_NE(service->Find("B"), nullptr);
    EXPECT_EQ(service->Find("B")->PrizeConfig.Type, PrizeType::XP);  // the first definition stays
    EXPECT_EQ(service->Find("C"), nullptr);
    EXPECT_NE(service->Find("D"), nullptr);
    // The errors come in definition order: first the repeated name, then the prize that got no
    // glyph.
    const auto errors = log.Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("B"), std::string::npos);
    EXPECT_NE(errors[1].find("C"), std::string::npos);
}

TEST_F(PrizeFixture, IconsArePaintedIntoTheirGlyphsScaledToFit) {
    Define(Config("Big", PrizeType::XP, "http://icons/big.png"));
    // Assigned after Define, so it replaces the 64 entered there.
    assets->sizes["http://icons/big.png"] = 200;  // larger than its cell
    Define(Config("Small", PrizeType::XP, "http://icons/small.png"));
    assets->sizes["http://icons/small.png"] = 16;
    Define(Config("Broken", PrizeType::XP, "http://icons/broken.png"));
    assets->sizes.erase("http://icons/broken.png");  // the fetch brings no picture
    auto service = Started();
    auto texture = service->DynamicIcons()->GetTexture();
    // The cells used here lie side by side in the top row, so cell n starts at x = n * cell.
    const int cell = PrizeService::GLYPH_SIZE;
    // The big icon fills its whole cell and stops at its edge.
    for (auto [x, y] : {std::pair{0, 0}, {cell - 1, cell - 1}, {cell / 2, 3}}) {
        EXPECT_EQ(texture->GetPixel(x, y), RED) << x << "," << y;
    }
    // Unscaled, the 200 pixels would run on into this cell.
    EXPECT_EQ(texture->GetPixel(cell, 0).a, 0);  // next cell starts blank
    // The small one sits unscaled in the middle of the second cell.
    EXPECT_EQ(texture->GetPixel(cell + cell / 2, cell / 2), RED);
    // Centred at 16 pixels, the icon reaches 8 pixels each way from the middle, so this corner
    // stays blank unless the icon was enlarged to fill the cell.
    EXPECT_EQ(texture->GetPixel(cell + 2, 2).a, 0);
    // A failed fetch still lists the prize, with its glyph left blank.
    ASSERT_NE(service->Find("Broken"), nullptr);
    EXPECT_EQ(texture->GetPixel(2 * cell + cell / 2, cell / 2).a, 0);
}

// Items share one type, so their name picks the dialog: BasicSpin, MegaSpin and LoyaltyPointParts
// each have one, and Hat has none.
TEST_F(PrizeFixture, HelpDialogsFollowThePrizeType) {
    Define(Config("Cash", PrizeType::Tokens, "", "Spend it"));
    Define(Config("Gems", PrizeType::Secondary));
    Define(Config("BasicSpin", PrizeType::Item));
    Define(Config("MegaSpin", PrizeType::Item));
    Define(Config("LoyaltyPointParts", PrizeType::Item));
    Define(Config("Hat", PrizeType::Item));
    Define(Config("Shirt", PrizeType::Tangible));
    // The action of the gem dialog hands this link to the invites screen as its state.
    StateData::AppData.ReferralLink = "https://invite/me";
    auto service = Started();
    // Every tab has a screen here (the goals tab of GoToArcade among them).
    ServiceLocator::Bind<BottomBarService>(
        std::make_shared<BottomBarService>([](const std::string&) { return true; }));

    // The description passes through unchanged, while the title differs from the prize name
    // "Cash".
    service->ShowDialogForPrizeType("Cash");
    EXPECT_EQ(help->calls.back(), "item:Bonus Cash:Spend it");

    service->ShowDialogForPrizeType("BasicSpin");
    EXPECT_EQ(help->calls.back(), "basicspin");
    // Opening the dialog shows no screen yet; that happens only when its action runs.
    help->lastAction();
    EXPECT_EQ(help->calls.back(), "screen:AwardTokensScreen");
    EXPECT_EQ(std::any_cast<AwardTokensType>(help->lastState), AwardTokensType::Basic);

    service->ShowDialogForPrizeType("MegaSpin");
    EXPECT_EQ(help->calls.back(), "megajump");
    help->lastAction();
    // The state still held Basic from the dialog before, so Mega proves that this action set it
    // anew.
    EXPECT_EQ(std::any_cast<AwardTokensType>(help->lastState), AwardTokensType::Mega);

    service->ShowDialogForPrizeType("LoyaltyPointParts");
    EXPECT_EQ(help->calls.back(), "gem");
    help->lastAction();
    EXPECT_EQ(help->calls.back(), "screen:InvitesScreen");
    EXPECT_EQ(std::any_cast<std::string>(help->lastState), "https://invite/me");

    service->ShowDialogForPrizeType("Gems");
    EXPECT_EQ(help->calls.back(), "secondary");
    help->lastAction();
    EXPECT_EQ(help->calls.back(), "dismiss");

    // Without a goals screen the action leaves the screens alone (and warns once).
    ServiceLocator::RemoveBinding<BottomBarService>();
    // The callback tells whether a screen exists for a key. Refusing only "ArcadeScreen" takes
    // away the goals tab and leaves the others.
    ServiceLocator::Bind<BottomBarService>(
        std::make_shared<BottomBarService>([](const std::string& key) { return key != "ArcadeScreen"; }));
    service->ShowDialogForPrizeType("Gems");
    // Counted after the dialog itself was recorded, so only calls made by the action could change
    // it.
    const auto beforeAction = help->calls.size();
    help->lastAction();
    EXPECT_EQ(help->calls.size(), beforeAction) << "no group dismissed";
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), 1u);
    // Removes the warning just checked, so the count below covers only the next three calls.
    log.lines.clear();

    // Three names, no dialog and two warnings: Hat is an item without help and stays silent, while
    // the unsupported type and the unknown name each warn.
    const auto before = help->calls.size();
    service->ShowDialogForPrizeType("Hat");
    service->ShowDialogForPrizeType("Shirt");
    service->ShowDialogForPrizeType("Nope");
    EXPECT_EQ(help->calls.size(), before);
    const auto warnings = log.Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Prize type not supported:Tangible"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("Unknown prize having name:Nope"), std::string::npos) << warnings[1];
}

TEST_F(PrizeFixture, ASecondInitRebuildsTheCatalogue) {
    Define(Config("Xp1", PrizeType::XP, "http://icons/xp1.png"));
    auto service = Started();
    // Swapping the whole dictionary takes Xp1 away. Finding it after the second Init would mean
    // that the old catalogue had been added to and not rebuilt.
    StateData::AppData.PrizeDefinitions = Quorvel::Dictionary<std::string, NWPrizeConfig>::Empty();
    Define(Config("Xp2", PrizeType::XP));
    host.Run(service->Init());
    EXPECT_EQ(service->Find("Xp1"), nullptr);
    EXPECT_NE(service->Find("Xp2"), nullptr);
}

namespace {

// The atlas the app ships: its cells are the glyphs, and icons are painted
// into its own pixels.
TEST_F(PrizeFixture, TheShippedAtlasGivesTheGlyphsAndTakesThePaintedIcons) {
    Define(Config("Big", PrizeType::XP, "http://icons/big.png"));
    assets->sizes["http://icons/big.png"] = 200;
    host.Run(items->Init());
    // Built by hand instead of through Started, because the test looks at the atlas between
    // construction, which provides it, and Init, which paints it.
    auto service = std::make_shared<PrizeService>();
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
    const auto atlas = service->DynamicIcons();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Count(), PrizeService::DEFAULT_GLYPH_COUNT);
    // Held across Init, so the red pixel seen later proves that this very texture was painted and
    // not a copy.
    const auto texture = atlas->GetTexture();
    // Makes the check after Init meaningful: the pixel is not red beforehand.
    EXPECT_NE(texture->GetPixel(0, 0), RED);
    host.Run(service->Init());
    EXPECT_EQ(texture->GetPixel(0, 0), RED);
    EXPECT_EQ(service->GetInlineSpriteStringFor(Prize("Big", 3)), Tag(0) + "3");
}

}  // namespace
