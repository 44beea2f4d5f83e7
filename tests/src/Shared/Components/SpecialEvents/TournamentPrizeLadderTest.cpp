// The prize ladder of the tournament screen against the local server behind
// a proxy that gives the event more prizes than any seed holds: only the
// rows in view are built, and every prize is reached by scrolling inside a
// box that stays above the bottom bar.

#include <boost/json.hpp>
#include <memory>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Leaderboards/SpecialEventPanel.h"
#include "src/Shared/Components/SpecialEvents/TournamentScreen.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/Views/Bars/BottomBar.h"
#include "support/RewritingProxy.h"
#include "tests/src/Shared/Components/SpecialEvents/TournamentRun.h"

namespace TournamentTests {
namespace {

using Common::Components::EventPrizeRow;
using Common::Components::TournamentScreen;

// Every record of the reply with the id `id` gets `count` prizes, copies of
// its first one.
void GrowPrizes(boost::json::value& v, const std::string& id, int count) {
    // Walks the whole tree, objects and arrays alike, so the record is found at whatever depth a
    // reply holds it.
    if (auto* o = v.if_object()) {
        if (auto* found = o->if_contains("id"); found && found->is_string() && found->as_string() == id) {
            // The first prize is the pattern for the copies, so a record with a missing or empty
            // prize list is left as it is.
            if (auto* prizes = o->if_contains("prizes");
                prizes && prizes->is_array() && !prizes->as_array().empty()) {
                // The copies are collected apart from the list, because each is read from the old
                // array until the loop ends; only then is the old one replaced.
                boost::json::array grown;
                grown.reserve(static_cast<std::size_t>(count));
                for (int i = 0; i < count; ++i) grown.push_back(prizes->as_array().front());
                *prizes = std::move(grown);
            }
        }
        // The walk goes on into the children of a matching record too, its new prizes included.
        for (auto& [key, child] : *o) GrowPrizes(child, id, count);
    } else if (auto* a = v.if_array()) {
        for (auto& child : *a) GrowPrizes(child, id, count);
    }
}

// The test parameter is the number of prizes the client gets to see.
struct TournamentPrizeLadderTest : TournamentRun, ::testing::WithParamInterface<int> {
    std::unique_ptr<::TestSupport::RewritingProxy> proxy;

    // Gives the client the proxy's address in place of the server's. The server has to be up by
    // then, as its host is where the proxy forwards to. The handler copies the count, since it is
    // used long after this method has returned.
    std::string ClientHostUrl() override {
        const int count = GetParam();
        proxy = std::make_unique<::TestSupport::RewritingProxy>(
            server->Host(), [count](const std::string& method, const std::string& path, auto& reply) {
                // Other requests pass unchanged. The path is matched as a substring, so longer
                // paths below the event are rewritten as well.
                if (method != "GET" || path.find("/special_events/cup-public") == std::string::npos) return;
                boost::system::error_code ec;
                auto v = boost::json::parse(reply.body, ec);
                // A body that is not JSON goes on to the client untouched.
                if (ec) return;
                GrowPrizes(v, "cup-public", count);
                reply.body = boost::json::serialize(v);
            });
        return proxy->Host();
    }
    // This body runs before the base class is destroyed, so the proxy goes while the server behind
    // it still exists.
    ~TournamentPrizeLadderTest() override { proxy.reset(); }
};

Engine::Rect WorldRect(Engine::GameObject& go) {
    return go.GetTransformAs<Engine::RectTransform>()->WorldRect();
}

TEST_P(TournamentPrizeLadderTest, BuildsTheRowsInViewAndScrollsToEveryPrizeAboveTheBottomBar) {
    const int count = GetParam();
    StartClient();
    Common::Services::TournamentState state;
    state.SpecialEvent = Event("cup-public");
    // Without this check a rewrite that missed its target would leave the test running on the
    // seed's own few prizes.
    ASSERT_EQ(state.SpecialEvent.Prizes.Count(), static_cast<std::size_t>(count))
        << "the proxy's prizes came";
    state.Session.ResetState();
    Screens()
        ->ShowWithState<ScreenView<Common::Services::TournamentState>, Common::Services::TournamentState>(
            TournamentScreen::TEMPLATE_KEY, state);
    TournamentScreen* screen = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] { return (screen = Top<TournamentScreen>()) && screen->RefreshesEnded() > 0; }, 20));
    ASSERT_TRUE(screen->contentSelector && screen->eventDetailsView);
    screen->contentSelector->SetActive(Common::Components::EventDynamicContentType::EventDetails, true);
    host.RunFor(0.5);
    auto* view = screen->eventDetailsView.Get();
    auto* list = view->prizesList.Get();
    ASSERT_TRUE(list && list->ScrollRect);
    EXPECT_EQ(list->Count(), count);
    // The same limit holds for both counts: trivial for 6 prizes, but for 50000 it means rows are
    // not built per prize.
    EXPECT_LE(list->MadeCount(), 16) << "only the rows in view are built";

    auto* bar = Engine::GameObject::FindObjectOfType<Common::Views::Bars::BottomBar>();
    ASSERT_TRUE(bar);
    const auto barRect = WorldRect(bar->GetGameObject());
    const auto viewport = WorldRect(list->GetGameObject());
    // World y grows upwards, so y plus height is the bar's top edge. The half unit absorbs
    // rounding in the layout.
    EXPECT_GE(viewport.y, barRect.y + barRect.height - 0.5f) << "the ladder's box ends above the bottom bar";

    // Each row, scrolled to, lies inside the box with its round's name.
    for (int index : {0, 1, 5, count / 2, count - 1}) {
        // With 6 prizes the indices are 0, 1, 5, 3 and 5; with 50000 the last two are 25000 and
        // 49999. The guard matters only for a count below 6.
        if (index >= count) continue;
        SCOPED_TRACE(index);
        auto* scroll = list->ScrollRect.Get();
        auto* content = scroll->Content();
        const float rowSize = static_cast<float>(list->ItemSize);
        const float viewHeight = scroll->ViewRect().Size().y;
        // Content shorter than the box cannot scroll, and the difference would be negative; the
        // limit is then 0.
        const float maxY = std::max(0.0f, content->Size().y - viewHeight);
        // The row's top at the box's top, or as far as the list goes.
        content->SetAnchoredPosition({0, std::min(maxY, rowSize * static_cast<float>(index))});
        // The position was set directly and not by a drag, so the list is told to work out its
        // visible rows anew.
        list->Rebuild();
        host.RunFrames(2);
        auto* item = list->ActiveItem(index);
        ASSERT_TRUE(item);
        auto* row = item->GetGameObject().GetComponent<EventPrizeRow>();
        ASSERT_TRUE(row && row->RoundText);
        EXPECT_EQ(row->RoundText->GetText(),
                  Common::Components::TournamentEventDetailsView::RoundText(index));
        ASSERT_TRUE(row->Divider);
        EXPECT_EQ(row->Divider->ActiveSelf(), index + 1 < count) << "a divider under every row but the last";
        // The world rectangles are read next, so the layout has to be brought up to date first.
        Engine::Canvas::ForceUpdateCanvases();
        const auto r = WorldRect(item->GetGameObject());
        EXPECT_GE(r.y, viewport.y - 0.5f);
        EXPECT_LE(r.y + r.height, viewport.y + viewport.height + 0.5f);
    }
    // Measured after all the jumps: had each jump built new rows, the total would have grown past
    // the limit.
    EXPECT_LE(list->MadeCount(), 16) << "scrolling reuses the rows";
}

INSTANTIATE_TEST_SUITE_P(Prizes, TournamentPrizeLadderTest, ::testing::Values(6, 50000));

}  // namespace
}  // namespace TournamentTests
