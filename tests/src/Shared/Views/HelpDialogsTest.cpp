// The ready-made dialogs of the dialog manager: the spin help's button, the
// rank-up texts, the claim code and the clipboard, the confirmation of an
// e-mail entry; and a picture of each dialog for a look by eye.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/io/Resources.h"
#include "engine/system/Application.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IItemService.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Views/Screens/SingleInputFormScreen.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

using Engine::DateTime;
using Engine::TimeSpan;

// Keeps the inventory in a map that the tests fill through Hold, so that a spin button can be
// checked against an exact stock.
struct FakeItems : Services::IItemService {
    std::map<std::string, std::shared_ptr<Networking::InventoryItem>> items;
    const std::map<std::string, std::shared_ptr<Networking::InventoryItem>>& AllItems() const override {
        return items;
    }
    Engine::Task<void> Init() override { return Engine::CompletedTask(); }
    // Null stands for an item the service does not know, which differs from a known item held zero
    // times.
    std::shared_ptr<Networking::InventoryItem> GetItem(const std::string& name) const override {
        auto it = items.find(name);
        return it == items.end() ? nullptr : it->second;
    }
    // Builds the definition and the held record apart and joins them through UpdateUserItem.
    // Without `consumable` the settings stay null and nextUse is ignored. Holding a type again
    // replaces its earlier entry.
    void Hold(const std::string& type, std::int64_t quantity, std::optional<DateTime> nextUse,
              bool consumable) {
        Networking::NWItemDefinition def{};
        def.ResetState();
        def.ItemType = type;
        auto item = std::make_shared<Networking::InventoryItem>(def);
        auto held = std::make_shared<Networking::NWItem>();
        held->ResetState();
        held->ItemType = type;
        held->Quantity = quantity;
        if (consumable) {
            held->Consumable = std::make_shared<Networking::ConsumableSettings>();
            held->Consumable->NextUseTs = nextUse;
        }
        item->UpdateUserItem(held);
        items[type] = item;
    }
};

// The text a rich text shows, tags read.
std::string Shown(const std::string& rich) {
    std::string out;
    // Escaped tags come back as literal text while real ones vanish, so comparing with
    // "<b>await</b>" proves that the text was escaped.
    for (const auto& run : Engine::RichText::Parse(rich)) out += run.lineBreak ? "\n" : run.text;
    return out;
}

// The buttons' labels in the order they stand on screen.
std::vector<std::string> StandingLabels(SimpleDialog& dialog) {
    // The index comes first in each pair, so sorting follows the place among siblings and not the
    // order in which Buttons() lists them.
    std::vector<std::pair<int, std::string>> order;
    for (auto& b : dialog.Buttons()) order.emplace_back(b->GetGameObject().GetSiblingIndex(), b->Label());
    std::sort(order.begin(), order.end());
    std::vector<std::string> labels;
    for (auto& [i, l] : order) labels.push_back(l);
    return labels;
}

// Returns the first exact match, or null when there is none; the tests compare StandingLabels
// before they dereference the result.
DialogButton* ButtonLabelled(SimpleDialog& dialog, const std::string& label) {
    for (auto& b : dialog.Buttons())
        if (b->Label() == label) return b.Get();
    return nullptr;
}

class HelpDialogsTest : public ViewsFixture {
protected:
    std::shared_ptr<FakeItems> items = std::make_shared<FakeItems>();
    std::shared_ptr<Services::TimeService> time = std::make_shared<Services::TimeService>();

    // The dialog manager gets its item and time services directly, while the currency service is
    // found through the locator. The tests keep the same item and time objects, so they can change
    // the stock and format expected countdowns.
    HelpDialogsTest() {
        dialogs->ItemService = items;
        dialogs->TimeService = time;
        Services::ServiceLocator::Bind<Services::CurrencyService>(
            std::make_shared<Services::CurrencyService>());
        // Scene objects own their components; the container only points at it.
        Services::ServiceLocator::Bind<DialogManager>(
            std::shared_ptr<DialogManager>(std::shared_ptr<void>(), dialogs));
    }

    // Null both when nothing is open and when the top dialog is of another type, so the tests
    // assert on it before use.
    SimpleDialog* TopDialog() { return dynamic_cast<SimpleDialog*>(dialogs->Top()); }

    // Counts the holds on a dialog's template, which shows whether closing the dialog gave it
    // back.
    int References(const std::string& key) { return assets->ReferenceCount(key, "Templates/"); }

    // Saves the frame as a PNG in the temporary folder (or the folder in
    // QUORVEL_DIALOGS_PNG_DIR) for a look by eye.
    void SavePicture(const std::string& name) {
        // Lets the dialog settle, then brings the canvases up to date, so that the frame is not
        // caught halfway through opening.
        Seconds(0.5);
        Engine::Canvas::ForceUpdateCanvases();
        const char* dir = std::getenv("QUORVEL_DIALOGS_PNG_DIR");
        const auto folder = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
        const auto path = (folder / ("quorvel_dialog_" + name + ".png")).string();
        // A failed assertion leaves only this helper; the calling test is marked as failed but
        // carries on.
        ASSERT_TRUE(Engine::Renderer::SavePng(path));
        std::cout << "dialog frame: " << path << "\n";
    }
};

TEST_F(HelpDialogsTest, SpinButtonFollowsTheHeldItemAndItsNextUse) {
    // The countdown is read at a fixed now.
    DateTime::SetNowOverride(DateTime::UtcNow());
    const DateTime later = DateTime::UtcNow() + TimeSpan::FromHours(2);
    // Formatted against the frozen clock, so the button's label, made later from the same instant,
    // must match it exactly.
    const std::string countdown = time->FormatTimerFor(later, Services::TimeFormat::Standard, false);
    struct Case {
        const char* what;
        std::int64_t quantity;  // -1: the item service has no such item
        bool consumable;
        std::optional<DateTime> nextUse;
        std::string label;
        bool disabled;
    };
    // The button is disabled when the item is unknown, when none is held, or when the next use
    // lies ahead. Only that last case adds the countdown; a next use one hour in the past behaves
    // as if there were none.
    const Case cases[] = {
        {"unknown item", -1, false, std::nullopt, "USE A SPIN!", true},
        {"none held", 0, true, std::nullopt, "USE A SPIN!", true},
        {"no consumable settings", 2, false, std::nullopt, "USE A SPIN!", false},
        {"no next use", 2, true, std::nullopt, "USE A SPIN!", false},
        {"next use in two hours", 2, true, later, "USE A SPIN! " + countdown, true},
        {"next use past", 2, true, DateTime::UtcNow() - TimeSpan::FromHours(1), "USE A SPIN!", false},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty stock; otherwise an item held for an earlier case could
        // answer for a later one.
        items->items.clear();
        // A quantity of -1 skips Hold, so the lookup yields null, while 0 stores an item with
        // nothing left.
        if (c.quantity >= 0) items->Hold("BasicSpin", c.quantity, c.nextUse, c.consumable);
        const auto button = dialogs->SpinButton("BasicSpin");
        EXPECT_EQ(button.Label, c.label) << c.what;
        EXPECT_EQ(button.IsDisabled, c.disabled) << c.what;
    }
    // An empty countdown would let the two-hour case pass without showing a time at all.
    EXPECT_NE(countdown, "");
    // The override is static and outlasts this test, so it is cleared to let later ones see the
    // running clock.
    DateTime::SetNowOverride(std::nullopt);
}

TEST_F(HelpDialogsTest, SpinHelpShowsItsPictureAndTwoButtonsAndReleasesThePictureWhenClosed) {
    // One item without consumable settings leaves the spin button enabled, so the tap below can
    // get through.
    items->Hold("MegaSpin", 1, std::nullopt, false);
    int spins = 0;
    dialogs->ShowMegaJumpHelp([&] { ++spins; });
    Frames(1);
    auto* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleField->GetText(), "Mega Spins");
    EXPECT_EQ(StandingLabels(*dialog), (std::vector<std::string>{"Got it!", "USE A SPIN!"}));
    EXPECT_FALSE(dialog->UseCloseButton());
    EXPECT_EQ(References(DialogManager::MEGA_SPINS_TEMPLATE), 1);
    SavePicture("mega_spin_help");
    Tap(ButtonLabelled(*dialog, "USE A SPIN!")->GetGameObject());
    // Gives the dialog time to close, since the release of its picture is checked only after that.
    Seconds(1);
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(References(DialogManager::MEGA_SPINS_TEMPLATE), 0);
}

TEST_F(HelpDialogsTest, RankUpTellsTheRankWithOrWithoutBonusAndEscapesTheFlavourText) {
    const Services::CurrencyService currency;
    struct Case {
        int rank;
        int bonus;
        std::string flavor;
        std::string shownBody;
    };
    // A bonus of 0 selects the plain sentence, while any of the other amounts, -40 included,
    // selects the one with the extra. The tags in the second flavour text must be shown as typed.
    const Case cases[] = {
        {5, 0, "Keep it up!", "You're now at Player Rank 5. Keep it up!"},
        {12, 250, "New games <b>await</b>.",
         "You earned an extra " + Shown(currency.ToFormattedDefault(250)) +
             " for getting to Player Rank 12. New games <b>await</b>."},
        {1, -40, "Welcome",
         "You earned an extra " + Shown(currency.ToFormattedDefault(-40)) +
             " for getting to Player Rank 1. Welcome"},
    };
    for (const auto& c : cases) {
        // Start hands back the running task, which stays open until the dialog is answered.
        auto shown = Engine::Start(dialogs->ShowRankUp(c.rank, c.flavor, c.bonus));
        Frames(1);
        auto* dialog = TopDialog();
        ASSERT_NE(dialog, nullptr) << c.rank;
        EXPECT_EQ(dialog->titleField->GetText(), "PLAYER RANK UP!");
        EXPECT_EQ(Shown(dialog->bodyField->GetText()), c.shownBody);
        // The rank in the picture is an ordinary text below the child container, so the first text
        // found there should read "5" for rank 5.
        auto* picture = dialog->childContainer->GetComponentInChildren<Engine::Text>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetText(), std::to_string(c.rank));
        EXPECT_EQ(StandingLabels(*dialog), std::vector<std::string>{"GREAT!"});
        EXPECT_FALSE(dialog->UseCloseButton());
        if (c.rank == 12) SavePicture("rank_up");
        Seconds(0.4);
        // Time alone must not finish the task; only the tap below may.
        EXPECT_FALSE(shown.IsCompleted());
        Tap(ButtonLabelled(*dialog, "GREAT!")->GetGameObject());
        Frames(2);
        EXPECT_TRUE(shown.IsCompleted()) << c.rank;
        // The template is given back within the same two frames in which the task completes,
        // before the closing second has passed.
        EXPECT_EQ(References(DialogManager::RANK_UP_TEMPLATE), 0) << c.rank;
        // Lets this dialog finish closing, so that the next case finds its own dialog on top.
        Seconds(1);
    }
}

TEST_F(HelpDialogsTest, ClaimCodeDialogCopiesTheCodeItShowsToTheClipboard) {
    // The real clipboard of the X display when there is one.
    bool video = false;
    // Without a display, or when SDL fails to start, video stays false and the check falls back on
    // the engine's own clipboard.
    if (std::getenv("DISPLAY")) {
        // Copied into a string before the variable is removed, because the pointer from getenv
        // need not survive that.
        std::string savedDriver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
        ::unsetenv("SDL_VIDEODRIVER");
        // SDL returns 0 on success. With the variable unset it picks a driver itself; the saved
        // value is put back right afterwards.
        video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!savedDriver.empty()) ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    }
    // Known text to start from, so that a clipboard left over from elsewhere cannot pass for the
    // copied code.
    Engine::Application::SetClipboardText("before");

    Networking::NWSpecialEvent event{};
    event.ResetState();
    event.IsCreator = false;
    event.ClaimCode = "QV-7<b>K</b>2";
    // The record is changed before the first frame runs, so the dialog must have its own hold on
    // the code by the time Start returns.
    auto shown = Engine::Start(dialogs->ShowClaimCodeDialog(event));
    // A later refresh of the event's record does not change what is copied.
    event.ClaimCode = "OTHER";
    Frames(1);
    auto* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleField->GetText(), "Prize Claim Code");
    // The tags inside the code are part of it, so they must appear as typed, both here and in the
    // copied text.
    EXPECT_EQ(Shown(dialog->extraField->GetText()), "Claim Code:\nQV-7<b>K</b>2");
    EXPECT_TRUE(dialog->UseCloseButton());
    EXPECT_EQ(StandingLabels(*dialog), std::vector<std::string>{"Copy Claim Code"});
    SavePicture("claim_code");
    Tap(ButtonLabelled(*dialog, "Copy Claim Code")->GetGameObject());
    Frames(2);
    // Copying also answers the dialog, so the task ends without a separate close.
    EXPECT_TRUE(shown.IsCompleted());
    std::string copied = Engine::Application::ClipboardText();
    if (video) {
        // SDL allocates this text, so it is copied and then released with SDL_free; null becomes
        // an empty string.
        char* text = SDL_GetClipboardText();
        copied = text ? text : "";
        SDL_free(text);
        // Balances the successful init above, and comes after the read because the clipboard needs
        // the video subsystem.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    EXPECT_EQ(copied, "QV-7<b>K</b>2");
    Seconds(1);
}

TEST_F(HelpDialogsTest, ClaimCodeDialogForTheHostOffersOkAndNoCodeShowsNothing) {
    Networking::NWSpecialEvent event{};
    event.ResetState();
    // No claim code has been set at this point, so the task completes without opening a dialog.
    auto none = Engine::Start(dialogs->ShowClaimCodeDialog(event));
    Frames(1);
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_EQ(TopDialog(), nullptr);

    // A marker that must still be there at the end, since the host's dialog has nothing to copy.
    Engine::Application::SetClipboardText("untouched");
    event.IsCreator = true;
    event.ClaimCode = "HOST-1";
    auto shown = Engine::Start(dialogs->ShowClaimCodeDialog(event));
    Frames(1);
    auto* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(StandingLabels(*dialog), std::vector<std::string>{"OK"});
    EXPECT_EQ(dialog->bodyField->GetText(),
              "If you need to verify the winner, ask them to provide the secret prize claim code");
    Seconds(0.4);
    // Closes with the corner button instead of "OK", which has to complete the task just the same.
    Tap(dialog->closeButton->GetGameObject());
    Frames(2);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_EQ(Engine::Application::ClipboardText(), "untouched");
    Seconds(1);
}

TEST_F(HelpDialogsTest, MysteryBoxAndItemHelpShowTheirButtonsAndChild) {
    // Without a callback there is nowhere to go, so the dialog has a single button and no close
    // button.
    dialogs->ShowMysteryBoxInfo();
    Frames(1);
    auto* alone = TopDialog();
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(StandingLabels(*alone), std::vector<std::string>{"Ok"});
    EXPECT_FALSE(alone->UseCloseButton());
    alone->DismissWithButton(0);
    Seconds(1);

    int goals = 0;
    // Passing a callback adds the "Go to Goals" button and turns the close button on.
    dialogs->ShowMysteryBoxInfo([&] { ++goals; });
    Frames(1);
    auto* both = TopDialog();
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(StandingLabels(*both), (std::vector<std::string>{"Go to Goals", "Ok"}));
    EXPECT_TRUE(both->UseCloseButton());
    SavePicture("mystery_box");
    Tap(ButtonLabelled(*both, "Go to Goals")->GetGameObject());
    Seconds(1);
    EXPECT_EQ(goals, 1);
    // The picture stays loaded for the next time.
    EXPECT_EQ(References(DialogManager::MYSTERY_BOX_TEMPLATE), 2);

    // Without an icon the child container is hidden and the icon template is never held. The tags
    // in both texts must come out as typed.
    dialogs->ShowItemHelp("Bonus <i>Cash</i>", "Spend it on <b>entries</b>.");
    Frames(1);
    auto* item = TopDialog();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Shown(item->titleField->GetText()), "Bonus <i>Cash</i>");
    EXPECT_EQ(Shown(item->bodyField->GetText()), "Spend it on <b>entries</b>.");
    EXPECT_FALSE(item->childContainer->ActiveSelf());
    EXPECT_EQ(References(DialogManager::GENERIC_ICON_TEMPLATE), 0);
    item->DismissWithButton(0);
    Seconds(1);

    // The test cannot go on without these bytes, so a missing resource ends it here.
    auto bytes = Engine::Resources::LoadBytes("Testing/TestSprite");
    ASSERT_TRUE(bytes);
    auto icon = Engine::Sprite::FromBytes(*bytes, "TestSprite");
    dialogs->ShowItemHelp("New Game", "A new game to play.", icon);
    Frames(1);
    auto* withIcon = TopDialog();
    ASSERT_NE(withIcon, nullptr);
    auto* image = withIcon->childContainer->GetComponentInChildren<Engine::Image>();
    ASSERT_NE(image, nullptr);
    // Compared by pointer: the dialog shows the very sprite it was given.
    EXPECT_EQ(image->GetSprite(), icon);
    EXPECT_EQ(References(DialogManager::GENERIC_ICON_TEMPLATE), 1);
    SavePicture("item_help_icon");
    withIcon->DismissWithButton(0);
    Seconds(1);
    // Unlike the mystery box picture, the icon template is given back when the dialog closes.
    EXPECT_EQ(References(DialogManager::GENERIC_ICON_TEMPLATE), 0);
}

TEST_F(HelpDialogsTest, PicturesOfTheOtherHelpDialogs) {
    // The next use lies two hours ahead, so the basic spin picture shows the disabled button with
    // its countdown.
    items->Hold("BasicSpin", 3, DateTime::UtcNow() + TimeSpan::FromHours(2), true);
    // Each name becomes part of the file name, so the names must differ or one picture would
    // overwrite another.
    const std::pair<const char*, std::function<void()>> shows[] = {
        {"basic_spin_help", [&] { dialogs->ShowBasicSpinHelp([] {}); }},
        {"gem_help", [&] { dialogs->ShowGemHelp([] {}); }},
        {"rank_help", [&] { dialogs->ShowRankHelp(); }},
        {"secondary_currency_help", [&] { dialogs->ShowSecondaryCurrencyHelp([] {}); }},
        {"item_help",
         [&] { dialogs->ShowItemHelp("Golden Cash Box", "Open it for a cash prize.", nullptr); }},
    };
    for (const auto& [name, show] : shows) {
        show();
        Frames(1);
        auto* dialog = TopDialog();
        ASSERT_NE(dialog, nullptr) << name;
        SavePicture(name);
        // Each dialog is closed and given a second to leave, so that the next picture shows one
        // dialog only.
        dialog->DismissWithButton(0);
        Seconds(1);
    }
}

// The e-mail form's confirmation: "Yes" keeps the address and closes the
// screen; "No" and the close button leave it open for another try.
TEST_F(HelpDialogsTest, EmailConfirmationAlertAndItsAnswers) {
    // Pairs the answer given with whether the form should count as confirmed.
    struct Case {
        std::string tap;  // empty: the close button
        bool confirmed;
    };
    const Case cases[] = {{"Yes", true}, {"No", false}, {"", false}};
    for (const auto& c : cases) {
        // Off the canvas: only the alert is drawn.
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("EmailScreen");
        auto* field = go->AddComponent<Engine::InputField>();
        // The input field gets a text component of its own before any text is set, since the
        // screen is built here without a template.
        field->SetTextComponent(
            Engine::GameObject::Create<Engine::RectTransform>("Text", go)->AddComponent<Engine::Text>());
        auto* screen = go->AddComponent<SingleInputFormScreen>();
        screen->inputText = field;
        // Shared with the screen, so the test can still read the answer after a confirmed screen
        // has closed.
        auto data = std::make_shared<EmailFormData>();
        screen->SetState(data);
        field->SetText("ann@example.org");
        // Submitting does not confirm by itself; it opens the alert, and InputConfirmed depends on
        // the answer.
        screen->Submit();
        Frames(1);
        auto* alert = TopDialog();
        ASSERT_NE(alert, nullptr) << c.tap;
        EXPECT_EQ(alert->titleField->GetText(), "Confirm");
        EXPECT_EQ(Shown(alert->bodyField->GetText()), "Is `ann@example.org` correct?");
        EXPECT_EQ(StandingLabels(*alert), (std::vector<std::string>{"No", "Yes"}));
        EXPECT_TRUE(alert->UseCloseButton());
        if (c.tap == "Yes") SavePicture("email_confirmation");
        Seconds(0.4);
        // An empty `tap` selects the alert's close button, which must act like "No".
        Tap(c.tap.empty() ? alert->closeButton->GetGameObject()
                          : ButtonLabelled(*alert, c.tap)->GetGameObject());
        Seconds(1);
        EXPECT_EQ(data->InputConfirmed, c.confirmed) << c.tap;
        // The address is kept whatever the answer, so only InputConfirmed tells an accepted one
        // from a declined one.
        EXPECT_EQ(data->InputValue, std::optional<std::string>("ann@example.org")) << c.tap;
        // The screen's lifetime ends with "Yes" alone; after the other two answers it is still
        // running.
        EXPECT_EQ(screen->LifetimeTask().IsCompleted(), c.confirmed) << c.tap;
        // A confirmed screen may already have destroyed its object, while the other answers leave
        // it to be removed here before the next case.
        if (go->IsAlive()) Engine::GameObject::DestroyImmediate(go);
        Frames(1);
    }
}

}  // namespace
}  // namespace ViewsTest
