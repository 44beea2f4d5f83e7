// The tournament cards and their list, filled with the local server's
// events (edited case by case) headless on the virtual clock: the prize and
// its title, the runner-up and tag-line texts, the host, the timer, the
// winner of an ended event, the tap, the list's containers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Components/SpecialEvents/TournamentCard.h"
#include "src/Shared/Components/SpecialEvents/TournamentListView.h"
#include "src/Shared/Components/SpecialEvents/TournamentTemplates.h"
#include "src/Shared/Services/Implementations/PrizeService.h"
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "tests/src/Shared/Services/Caching/SpecialEventsFixture.h"
#include "tests/src/Shared/Views/FakeAssets.h"

namespace SpecialEventsTests {
namespace {

using namespace Quorvel::Common::Components;
using Networking::NWPrize;
using Networking::NWUser;

// Keeps the ids in the order the taps arrive, so a test can check how many were reported as well
// as for which event.
struct TappedEar {
    std::vector<std::string> ids;
    void On(const Services::Events::SpecialEventActionSelected& e) { ids.push_back(e.Id); }
};

// The constructor sets up renderer, services, templates and canvas, in that order, and the tests
// then make their cards through Make. The listener is held by shared_ptr because the event handler
// is built from that pointer.
struct TournamentCardsTest : SpecialEventsFixture {
    Engine::GameObject* canvas = nullptr;
    std::shared_ptr<TappedEar> tapped = std::make_shared<TappedEar>();

    TournamentCardsTest() {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Begin();
        ServiceLocator::Bind<Services::IAssetService>(std::make_shared<ViewsTest::FakeAssets>());
        ServiceLocator::Bind<Services::IPrizeService>(std::make_shared<Services::PrizeService>());
        // The provider is filled only when the text asset loads; without it no instance is set and
        // the fixture still comes up.
        auto text = Engine::Resources::LoadText(Services::SpecialEventsDataProvider::ASSET_KEY);
        if (text) {
            auto provider = Services::SpecialEventsDataProvider::FromJson(*text);
            provider->Load();
            // The instance is global, so the destructor sets it back to null; otherwise the next
            // test would start with this one's provider.
            Services::SpecialEventsDataProvider::SetInstance(std::move(provider));
        }
        bus->AddListener(
            Services::EventHandler<Services::Events::SpecialEventActionSelected>::Of(tapped, &TappedEar::On));
        // Make looks templates up by key, so they have to be registered before the first card is
        // made. The destructor clears them again.
        TournamentTemplates::Register();
        canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
    }
    // The canvas goes first, and with it the cards still below it. One frame then runs while the
    // provider and the templates are still in place, and only after that are they taken away.
    ~TournamentCardsTest() override {
        Engine::GameObject::DestroyImmediate(canvas);
        host.RunFrames(1);
        Services::SpecialEventsDataProvider::SetInstance(nullptr);
        Engine::Templates::Clear();
    }
    // Hangs the template's object below the canvas and lets one frame pass before handing out the
    // component. The result is null both when nothing was instantiated and when the object has no
    // T, which is why tests assert on it before use.
    template <typename T>
    T* Make(const char* key) {
        auto* go = Services::TemplateAsset::Instantiate(key, canvas);
        host.RunFrames(1);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A session in its reset state, so what the cards show in these tests comes from the event and
    // not from a player's progress.
    static NWUser::PlaySession NoSession() {
        NWUser::PlaySession s{};
        s.ResetState();
        return s;
    }
    // The amount is 1 throughout while the texts differ, so an expected "$50" can only come from
    // the override text and not from the amount.
    static NWPrize Prize(const std::string& name, const std::string& text) {
        NWPrize p{};
        p.ResetState();
        p.Name = name;
        p.OverrideText = text;
        p.Amount = 1;
        return p;
    }
    // A null component counts as not shown, here and in the overload below. An EXPECT_FALSE
    // therefore also passes when the template has no such part, while an EXPECT_TRUE needs the
    // part to exist and be active.
    static bool Shown(const Engine::Component* c) { return c && c->GetGameObject().ActiveSelf(); }
    static bool Shown(const Engine::GameObject* go) { return go && go->ActiveSelf(); }
    // The placeholder makes a missing text fail the comparison with a readable message instead of
    // crashing the test on a null pointer.
    static std::string TextOf(const Engine::Text* t) { return t ? t->GetText() : "<none>"; }
};

}  // namespace

TEST_F(TournamentCardsTest, ThePrizeItsTitleAndTheTextsBelowItForATableOfEvents) {
    // Fetched once and copied for each case, so an edit made by one case cannot reach the next.
    const NWSpecialEvent served = Served("cup-public");
    struct Case {
        const char* name;
        // Works on the case's own copy; fields it does not touch keep the values the server gave.
        std::function<void(NWSpecialEvent&)> edit;
        // Tells about the list card alone. The large card's title is compared in every case, also
        // without prizes, where it still reads "WINNER GETS".
        bool prizeShown;
        std::string listPrize;   // the list card's prize text
        std::string largeTitle;  // the large card's prize title
        std::string runnerUp;    // "" hidden
        std::string tagLine;     // "" hidden
    };
    const std::vector<Case> cases{
        {"no prizes",
         [](NWSpecialEvent& e) { e.Prizes.Clear(); }, false, "", "WINNER GETS", "", ""},
        {"a prize pool",
         [](NWSpecialEvent& e) {
             // With a pool the headline is the pool's "$500", and the first prize moves to the
             // line below as "TOP PRIZE:  $50".
             e.Prizes = {Prize("First", "$50")};
             e.PrizePool = Prize("Pool", "$500");
         },
         true, "$500", "PRIZE POOL", "TOP PRIZE:  $50", ""},
        {"three runner-up prizes",
         [](NWSpecialEvent& e) {
             // Without a pool the first prize is the headline itself, so the line below is free to
             // announce the number of runner-up prizes.
             e.Prizes = {Prize("First", "$50")};
             e.RunnerUpPrizeCount = 3;
         },
         true, "$50", "WINNER GETS", "+UP TO 3 RUNNER UP PRIZES", ""},
        {"thousands of runner-up prizes",
         [](NWSpecialEvent& e) {
             // A count of 1200 must come out as "1,200", with the thousands separated.
             e.Prizes = {Prize("First", "$50")};
             e.RunnerUpPrizeCount = 1200;
         },
         true, "$50", "WINNER GETS", "+UP TO 1,200 RUNNER UP PRIZES", ""},
        {"runner-up prizes and a tag line",
         [](NWSpecialEvent& e) {
             // The tag line wins over the runner-up line: the count of 3 is still set, yet that
             // text must be hidden. The tag line's own markup has to appear as plain characters,
             // hence the escaped expectation.
             e.Prizes = {Prize("First", "$50")};
             e.RunnerUpPrizeCount = 3;
             e.TournamentTagline = "Fast <b>fingers</b>";
         },
         true, "$50", "WINNER GETS", "", Engine::RichText::Escape("Fast <b>fingers</b>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NWSpecialEvent event = served;
        c.edit(event);
        auto* list = Make<TournamentCard>(TournamentTemplates::CARD);
        ASSERT_TRUE(list);
        // A marker the card could not write by itself. If it is still there after UpdateFor on an
        // event without prizes, the list card did not touch its title.
        list->prizeTitle->SetText("AS LEFT");
        list->UpdateFor(event, NoSession());
        EXPECT_EQ(Shown(list->prizeText.Get()), c.prizeShown);
        // The text is compared only while shown, since a hidden one may keep whatever it held
        // before.
        if (c.prizeShown) EXPECT_EQ(TextOf(list->prizeText.Get()), c.listPrize);
        if (!c.prizeShown) EXPECT_EQ(TextOf(list->prizeTitle.Get()), "AS LEFT") << "the list card leaves the title";
        EXPECT_EQ(TextOf(list->actionText.Get()), "JOIN NOW!");

        auto* large = Make<TournamentCardLarge>(TournamentTemplates::CARD_LARGE);
        ASSERT_TRUE(large);
        // The large card gets the very same event, so differences between the two cards come from
        // the cards.
        large->UpdateFor(event, NoSession());
        EXPECT_EQ(TextOf(large->prizeTitle.Get()), c.largeTitle);
        EXPECT_EQ(Shown(large->runnerUpPrizeText.Get()), !c.runnerUp.empty());
        if (!c.runnerUp.empty()) EXPECT_EQ(TextOf(large->runnerUpPrizeText.Get()), c.runnerUp);
        EXPECT_EQ(Shown(large->tournamentTagLineText.Get()), !c.tagLine.empty());
        if (!c.tagLine.empty()) EXPECT_EQ(TextOf(large->tournamentTagLineText.Get()), c.tagLine);
        // Both cards are removed at the end of the pass, so cards do not pile up on the canvas
        // from case to case.
        Engine::GameObject::Destroy(&list->GetGameObject());
        Engine::GameObject::Destroy(&large->GetGameObject());
    }
}

TEST_F(TournamentCardsTest, TheHostTheTimerAndTheWinnerOfAnEndedEvent) {
    // A self-serve event before its start has no timer, and shows its host escaped.
    NWSpecialEvent selfServe = Served("cup-public");
    selfServe.IsSelfServe = true;
    selfServe.Host = "<color=red>Sam</color>";
    auto* large = Make<TournamentCardLarge>(TournamentTemplates::CARD_LARGE);
    large->UpdateFor(selfServe, NoSession());
    host.RunFrames(3);
    EXPECT_FALSE(Shown(large->timerText.Get()));
    EXPECT_TRUE(Shown(large->hostText.Get()));
    // The expectation uses the same Escape function as a reference: it checks that the host's name
    // is escaped, not what the escaped form looks like.
    EXPECT_EQ(TextOf(large->hostText.Get()), "Hosted By: " + Engine::RichText::Escape("<color=red>Sam</color>"));
    EXPECT_FALSE(Shown(large->sponsorContainer.Get()));

    // The same event run by a sponsor: a countdown, the sponsor, no host line.
    NWSpecialEvent sponsored = Served("cup-public");
    // The card that just showed the self-serve event is used again. This checks that a second
    // UpdateFor also undoes the first: the host line must go and the timer must come back.
    sponsored.Host = "Acme";
    large->UpdateFor(sponsored, NoSession());
    host.RunFor(1.5);
    EXPECT_TRUE(Shown(large->timerText.Get()));
    // Only the word is looked for, because the time in front of it depends on the clock.
    EXPECT_NE(TextOf(large->timerText.Get()).find("LEFT"), std::string::npos) << TextOf(large->timerText.Get());
    EXPECT_FALSE(Shown(large->hostText.Get()));
    EXPECT_TRUE(Shown(large->sponsorContainer.Get()));
    EXPECT_EQ(TextOf(large->sponsorText.Get()), "Acme");
    EXPECT_FALSE(Shown(large->eventWinnerLayoutGroup.Get()));

    // Ended events: the winner layout, with the winner when the board has one.
    struct Ended {
        const char* id;
        std::string header;  // "" hidden
    };
    // The first event has a winner and expects header and avatar; the second has none, so both
    // must be hidden while the winner layout around them stays shown.
    for (const Ended& c : {Ended{"cup-past", "champion WON"}, Ended{"cup-won", ""}}) {
        SCOPED_TRACE(c.id);
        auto* card = Make<TournamentCardLarge>(TournamentTemplates::CARD_LARGE);
        card->UpdateFor(Run(service->GetSpecialEvent(c.id, true)), NoSession());
        // The winner is looked up asynchronously. Without this wait the missing header of
        // "cup-won" would prove nothing, as it could simply not have arrived yet.
        ASSERT_TRUE(host.RunUntil([&] { return card->WinnerLookups() > 0; }, 20));
        EXPECT_TRUE(Shown(card->eventWinnerLayoutGroup.Get()));
        EXPECT_EQ(Shown(card->avatarContainer.Get()), !c.header.empty());
        EXPECT_EQ(Shown(card->eventWinnerHeader.Get()), !c.header.empty());
        if (!c.header.empty()) EXPECT_EQ(TextOf(card->eventWinnerHeader.Get()), c.header);
        EXPECT_FALSE(Shown(card->prizeTitle.Get()));
    }
}

TEST_F(TournamentCardsTest, ACardTapNamesItsEventAndTheDetailsCardHasNoButton) {
    auto* card = Make<TournamentCard>(TournamentTemplates::CARD);
    card->UpdateFor(Served("cup-public"), NoSession());
    // Calls the button's handler directly. No frame runs before the check, so the card has to send
    // its event within this call.
    card->button->OnClick().Invoke();
    // Exactly one: a handler attached twice would leave two ids here.
    ASSERT_EQ(tapped->ids.size(), 1u);
    EXPECT_EQ(tapped->ids[0], "cup-public");

    auto* details = Make<TournamentCardDetails>(TournamentTemplates::CARD_DETAILS);
    ASSERT_TRUE(details);
    // This template has neither button nor glow, so the UpdateFor below also shows that the card
    // copes without them.
    EXPECT_FALSE(details->button.Get());
    EXPECT_FALSE(details->glow.Get());
    details->UpdateFor(Served("cup-public"), NoSession());
    // One call has to align both the title and the prize text.
    details->SetPrizeAlignment(Engine::TextAnchor::MiddleRight);
    EXPECT_EQ(details->prizeTitle->Alignment(), Engine::TextAnchor::MiddleRight);
    EXPECT_EQ(details->prizeText->Alignment(), Engine::TextAnchor::MiddleRight);
    EXPECT_EQ(TextOf(details->prizeTitle.Get()), "WINNER GETS");
}

TEST_F(TournamentCardsTest, AListKeepsOneContainerPerEventAndHidesWhenEmpty) {
    auto* list = Make<TournamentListView>(TournamentTemplates::LIST_VIEW);
    ASSERT_TRUE(list);
    Services::TournamentListViewDefinition definition;
    definition.Header = "OPEN EVENTS";
    definition.PreferredHeight = 300;
    list->Init(definition);
    // Init sets the header, but a list without cards stays hidden.
    EXPECT_FALSE(list->GetGameObject().ActiveSelf());
    EXPECT_EQ(TextOf(list->header.Get()), "OPEN EVENTS");

    NWSpecialEvent event = Served("cup-public");
    list->AddCard(event, NoSession());
    // The same id with another prize: the second AddCard must refresh the existing card, so the
    // count stays 1 and the text becomes "$77".
    event.Prizes = {Prize("First", "$77")};
    list->AddCard(event, NoSession());
    EXPECT_EQ(list->CardCount(), 1u);
    EXPECT_TRUE(list->GetGameObject().ActiveSelf());
    ASSERT_TRUE(list->CardFor("cup-public"));
    EXPECT_EQ(TextOf(list->CardFor("cup-public")->prizeText.Get()), "$77");

    NWSpecialEvent unknown = event;
    // Removing an event the list does not hold must change nothing, neither here with one card nor
    // further down with an empty list.
    unknown.Id = "no-such-event";
    list->RemoveCard(unknown);
    EXPECT_EQ(list->CardCount(), 1u);
    EXPECT_TRUE(list->GetGameObject().ActiveSelf());
    list->RemoveCard(event);
    EXPECT_EQ(list->CardCount(), 0u);
    EXPECT_FALSE(list->GetGameObject().ActiveSelf());
    list->RemoveCard(unknown);
    EXPECT_FALSE(list->GetGameObject().ActiveSelf());

    // A special card keeps the list shown.
    list->AddSpecialCard(TournamentTemplates::CARD_HIDDEN);
    // After this add and remove no event card is left; before, that hid the list, and now the
    // special card alone must keep it visible.
    list->AddCard(event, NoSession());
    list->RemoveCard(event);
    EXPECT_TRUE(list->IsShowingSpecialCard());
    EXPECT_TRUE(list->GetGameObject().ActiveSelf());
}

}  // namespace SpecialEventsTests
