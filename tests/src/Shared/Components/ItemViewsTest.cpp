// The item view's quantities and parts, its gain animation and button, and
// the game-unlock indicator's ring, dimming, icon and icon reference.

#include <gtest/gtest.h>

#include <map>

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Items/GameUnlockProgressIndicator.h"
#include "src/Shared/Components/Items/ItemView.h"
#include "src/Shared/Networking/Records/InventoryItem.h"
#include "src/Shared/Services/IAssetService.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

using namespace Quorvel::Common::Components;
using ComponentsTests::ComponentsTest;
using Quorvel::Common::Services::IAssetService;
using Quorvel::Common::Services::RemoteAsset;

namespace {

// Every test gets a live canvas and an inactive prototype view. Make passes both to
// ItemView::CreateFor, so each view under test hangs below the canvas and goes away with it.
struct ItemViewsTest : ComponentsTest {
    Engine::GameObject* canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
    ItemView* prototype = nullptr;
    ItemViewsTest() {
        canvas->AddComponent<Engine::Canvas>();
        Engine::Templates::Register(
            "ItemView", [](Engine::GameObject* parent) { return &ItemView::Build(parent)->GetGameObject(); });
        prototype = ItemView::Build(nullptr);
        prototype->GetGameObject().SetActive(false);
    }
    // The prototype was built without a parent, so destroying the canvas would not reach it and it
    // needs its own call. The canvas is checked first because a test may already have destroyed
    // it. The template is registered outside the fixture and has to be taken back by name.
    ~ItemViewsTest() override {
        Engine::GameObject::DestroyImmediate(&prototype->GetGameObject());
        if (canvas->IsAlive()) Engine::GameObject::DestroyImmediate(canvas);
        Engine::Templates::Unregister("ItemView");
    }
    ItemView* Make(std::int64_t quantity, bool fractional, bool enableButton = false) {
        return ItemView::CreateFor(*prototype, canvas, "Gem", quantity, nullptr, fractional, enableButton);
    }
};

}  // namespace

// A fractional quantity counts hundredths of an item: 250 shows 250 / 100 = 2 whole items, the
// remaining 50 as "50/100" and a ring filled to 0.5. At 100 the remainder falls back to 0 while
// the whole count becomes 1. The 5000000000 row does not fit in 32 bits, so it fails if the
// quantity is narrowed on its way to the text.
TEST_F(ItemViewsTest, QuantitiesAndPartsOfWholeAndFractionalItems) {
    struct Case {
        std::int64_t quantity;
        bool fractional;
        const char* shown;
        bool progressShown;
        const char* progress;
        float fill;
    } cases[] = {
        {7, false, "7", false, "", 0},
        {99, true, "0", true, "99/100", 0.99f},
        {100, true, "1", true, "0/100", 0},
        {250, true, "2", true, "50/100", 0.5f},
        {5000000000, false, "5000000000", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        auto* view = Make(c.quantity, c.fractional);
        EXPECT_EQ(view->quantityText->GetText(), c.shown);
        EXPECT_EQ(view->ProgressEnabled(), c.progressShown);
        EXPECT_EQ(view->Name(), "Gem");
        // A whole item has its progress part switched off, so its progress text and fill are left
        // unchecked.
        if (!c.progressShown) continue;
        EXPECT_EQ(view->progressText->GetText(), c.progress);
        EXPECT_FLOAT_EQ(view->FillAmount(), c.fill);
    }
}

// The same definition is shown twice, first without a user item, which must read as zero rather
// than fail, then with 325 parts, which gives 3 whole items and "25/100". The display name holds
// tags on purpose: Name() must return them unchanged and the label must not interpret them.
TEST_F(ItemViewsTest, AnInventoryItemShowsWhatThePlayerHolds) {
    Quorvel::Common::Networking::NWItemDefinition def{};
    def.ResetState();
    def.ItemType = "LoyaltyPointParts";
    def.DisplayName = "Loyalty <b>points</b>";
    def.IsFractional = true;
    Quorvel::Common::Networking::InventoryItem none(def);
    auto* empty = ItemView::CreateFor(*prototype, canvas, none, nullptr, false);
    EXPECT_EQ(empty->quantityText->GetText(), "0") << "an item the player does not hold";
    EXPECT_EQ(empty->progressText->GetText(), "0/100");
    EXPECT_FALSE(empty->name->RichTextEnabled()) << "a server name shows as written";

    Quorvel::Common::Networking::InventoryItem held(def);
    auto mine = std::make_shared<Quorvel::Common::Networking::NWItem>();
    mine->ResetState();
    mine->Quantity = 325;
    held.UpdateUserItem(mine);
    auto* view = ItemView::CreateFor(*prototype, canvas, held, nullptr, false);
    EXPECT_EQ(view->Name(), "Loyalty <b>points</b>");
    EXPECT_EQ(view->quantityText->GetText(), "3");
    EXPECT_EQ(view->progressText->GetText(), "25/100");
}

// The view starts at 250 parts, so "2" and "50/100". After 0.05 seconds the gain must not show
// yet; after 0.25 seconds in all the count is 3. The gain is in whole items, which is why the
// parts stay at 50.
TEST_F(ItemViewsTest, AGainTurnsTheBackgroundThenAddsWholeItems) {
    auto* view = Make(250, true);
    Frames(1);
    Engine::Spawn(view->AnimateItemGained(1));
    Seconds(0.05);
    EXPECT_EQ(view->quantityText->GetText(), "2") << "the count waits for the background";
    Seconds(0.2);
    EXPECT_EQ(view->quantityText->GetText(), "3");
    EXPECT_EQ(view->progressText->GetText(), "50/100") << "parts untouched";
    // Colours are compared as Color32, in 8-bit channels, so a tiny float difference left by the
    // animation does not fail the test. The top colour belongs to Color2 and the bottom one to
    // Color1.
    EXPECT_EQ(Engine::Color32::From(view->backgroud->Color2()),
              Engine::Color32::From(view->gainedItemTopColor));
    EXPECT_EQ(Engine::Color32::From(view->backgroud->Color1()),
              Engine::Color32::From(view->gainedItemBottomColor));
}

// The two callbacks add different amounts so that the sum tells who fired: 1 is the enabled view
// alone, 100 the disabled one alone and 101 both.
TEST_F(ItemViewsTest, OnlyAViewMadeWithItsButtonTakesTaps) {
    int taps = 0;
    auto* off = Make(1, false, false);
    auto* on = Make(1, false, true);
    off->OnButtonClicked = [&] { taps += 100; };
    on->OnButtonClicked = [&] { ++taps; };
    Frames(2);
    EXPECT_FALSE(off->button->Interactable());
    EXPECT_TRUE(on->button->Interactable());
    off->button->OnClick().Invoke();
    on->button->OnClick().Invoke();
    EXPECT_EQ(taps, 1);
    // Destroy takes effect with the frame that follows, and taking the view down must not fire the
    // callback again.
    Engine::GameObject::Destroy(&on->GetGameObject());
    Frames(1);
    EXPECT_EQ(taps, 1);
}

namespace {

// Icons by key, counting the references taken and given back.
class IconAssets : public IAssetService {
public:
    // Keyed by path followed by key, as in "Icons/MagnetGame". A reference given back twice would
    // leave a negative count, so the test's check for exactly 0 catches it as well as a leak.
    std::map<std::string, int> held;
    bool HasAsset(const std::string&) override { return false; }
    void UnloadAsset(const std::string& key, const std::string& path) override { --held[path + key]; }
    // Releases through this overload are not counted, so an icon given back without its path would
    // still show as held.
    void UnloadAsset(const std::string&) override {}
    Engine::Task<RemoteAsset> GetRemoteSprite(std::string url, RemoteCallback) override {
        co_return RemoteAsset{url, nullptr};
    }
    void CancelTransientImageRequests() override {}
    void CancelTransientImageRequest(const std::string&) override {}
    int ReferenceCount(const std::string& key, const std::string& path) const override {
        auto it = held.find(path + key);
        return it == held.end() ? 0 : it->second;
    }

protected:
    std::shared_ptr<void> GetAssetErased(const std::string& key, const std::string& path,
                                         std::type_index) override {
        // The reference is counted before the icon is looked up, so a game without an icon counts
        // as held too and must be given back like the others.
        ++held[path + key];
        if (key == "NoIconGame") return nullptr;
        return std::make_shared<Engine::Sprite>(
            Engine::Texture::Create(4, 4, Engine::Color32{0, 0, 255, 255}));
    }
};

}  // namespace

// The ring fills only in the rows where the game is the user's NextUnlockGame and no onboarding
// game is set; otherwise the fill is 0 and the icon is dimmed to 0.4. A progress of 0.01 is raised
// to 0.05 so that a sliver of the ring shows, while 0.6 is shown as it is. The last row has no
// sprite, so its icon object is switched off.
TEST_F(ItemViewsTest, OnlyTheNextGameToUnlockShowsItsProgress) {
    auto assets = std::make_shared<IconAssets>();
    Quorvel::Common::Services::ServiceLocator::Bind<IAssetService>(assets);
    struct Case {
        const char* game;
        const char* onboarding;
        float progress;
        float fill;
        float iconAlpha;
        bool iconShown;
    } cases[] = {
        {"MagnetGame", "", 0.01f, 0.05f, 1, true},
        {"MagnetGame", "", 0.6f, 0.6f, 1, true},
        {"MagnetGame", "AsteroidGame", 0.6f, 0, 0.4f, true},
        {"OmbritGame", "", 0.6f, 0, 0.4f, true},
        {"NoIconGame", "", 0.6f, 0, 0.4f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " onboarding '" + c.onboarding + "'");
        Quorvel::Common::Networking::NWUser user{};
        user.ResetState();
        user.NextUnlockGame = "MagnetGame";
        user.OnboardingGame = c.onboarding;
        // The user has to be in place before Init, since the indicator is told only its own game
        // and progress.
        Quorvel::Common::StateData::SetLastUser(user);
        auto* indicator = GameUnlockProgressIndicator::Build(canvas, 120);
        indicator->Init(c.game, c.progress);
        EXPECT_FLOAT_EQ(indicator->progressRing->FillAmount(), c.fill);
        EXPECT_NEAR(indicator->icon->GetColor().a, c.iconAlpha, 0.002f);
        EXPECT_EQ(indicator->icon->GetGameObject().ActiveSelf(), c.iconShown);
        EXPECT_EQ(assets->ReferenceCount(c.game, "Icons/"), 1);
        // The reference is given back when the object is really destroyed, so a frame must pass
        // before the count is read again.
        Engine::GameObject::Destroy(&indicator->GetGameObject());
        Frames(1);
        EXPECT_EQ(assets->ReferenceCount(c.game, "Icons/"), 0) << "the icon's reference is given back";
    }
}
