// The daily prize cell: its texts and colours by status, its prize checks,
// and taps only with a handler.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Prizes/DailyPrizeCell.h"
#include "src/Shared/Components/Prizes/DailyPrizeCellView.h"
#include "src/Shared/Services/CurrencyService.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Components;
using ComponentsTests::ComponentsTest;
using Status = DailyPrizeCell::Status;

namespace {

// The currency service is bound here because the base constructor has just cleared the locator.
// The base destructor clears it again, so the binding does not reach the next test.
struct CellTest : ComponentsTest {
    std::shared_ptr<Services::CurrencyService> currency = std::make_shared<Services::CurrencyService>();
    DailyPrizeCell cell;
    CellTest() {
        Services::ServiceLocator::Bind<Services::CurrencyService>(currency);
        // Gives each status its own shade, red for text and green for images, in steps of 10 from
        // 0 to 40. A cell that picks the wrong entry, or swaps text and image colours, then fails
        // the comparison.
        for (int i = 0; i < 5; ++i) {
            cell.looks[i].textColor = {static_cast<std::uint8_t>(10 * i), 0, 0, 255};
            cell.looks[i].imageColor = {0, static_cast<std::uint8_t>(10 * i), 0, 255};
        }
    }
};

}  // namespace

// One cell is filled five times in a row, so each row also checks that Init overwrites what the
// row before left behind, down to the empty word of the last status.
TEST_F(CellTest, EachStatusShowsItsWordAndColours) {
    struct Row {
        int day;
        Status status;
        const char* word;
    } rows[] = {{1, Status::Missed, "MISSED"},
                {2, Status::Claimed, "CLAIMED"},
                {3, Status::Active, "READY!"},
                {4, Status::Next, "NEXT"},
                {5, Status::Later, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.word);
        // The handler refers to this local, which ends with the loop pass. Init must therefore
        // replace the old handler, because a click that still reached it would touch a dead
        // variable.
        int taps = 0;
        cell.Init(r.day, r.status, false, 50, [&] { ++taps; });
        const auto& look = cell.looks[static_cast<int>(r.status)];
        EXPECT_EQ(cell.headerText, "Day " + std::to_string(r.day));
        EXPECT_EQ(cell.statusText, r.word);
        EXPECT_EQ(cell.headerColor, look.textColor);
        // Missed is the exception: its word takes a colour of its own, while its header and centre
        // text keep the colour from the table.
        EXPECT_EQ(cell.statusColor, r.status == Status::Missed ? cell.missedStatusTextColor : look.textColor);
        EXPECT_EQ(cell.centerText, currency->ToFormattedDefault(50));
        EXPECT_EQ(cell.centerTextColor, look.textColor);
        cell.button.Click();
        EXPECT_EQ(taps, 1) << "one handler, the latest";
    }
}

TEST_F(CellTest, ASpecialDayShowsItsPictureAndIgnoresAnAmount) {
    // A special day needs no amount, so an empty one is accepted here, unlike on an ordinary day.
    // Status Next has the value 3, hence looks[3] below.
    cell.Init(7, Status::Next, true, std::nullopt, nullptr);
    EXPECT_TRUE(cell.centerImageEnabled);
    EXPECT_EQ(cell.centerImageColor, cell.looks[3].imageColor);
    EXPECT_FALSE(cell.centerTextEnabled);
    EXPECT_EQ(cell.centerText, "");
    EXPECT_FALSE(cell.button.Interactive) << "no handler: no taps";

    // Having both a picture and an amount is logged and tolerated, not thrown. A new cell is used
    // so that the empty centre text comes from this call alone.
    DailyPrizeCell other;
    other.Init(7, Status::Next, true, 500, nullptr);
    EXPECT_TRUE(Logged("Streak Cell should be a MegaJump and have a prizeAmount. Ignoring prize amount."));
    EXPECT_EQ(other.centerText, "");
}

TEST_F(CellTest, AnOrdinaryDayWithoutAmountOrABadStatusFails) {
    // The amount is checked before anything is written, which is why the header is still empty
    // after the throw.
    EXPECT_THROW(cell.Init(2, Status::Active, false, std::nullopt, nullptr), std::invalid_argument);
    EXPECT_TRUE(Logged("Streak cell does not have a prizeAmount or MegaJump. Cannot continue"));
    EXPECT_EQ(cell.headerText, "") << "the cell stays unfilled";
    // Caught by hand because the message matters as well as the type. Status 9 lies beyond the
    // five table entries and has to be refused by name, not used as an index.
    try {
        cell.GetStateData(static_cast<Status>(9));
        FAIL() << "no error for status 9";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "invalid status 9");
    }
}

TEST_F(CellTest, TheDrawnCellShowsWhatTheCellDecidedAndTakesTapsOnlyWithAHandler) {
    auto* canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* view = DailyPrizeCellView::Create(canvas, {200, 260});
    // The view has a cell of its own, so the fixture's colours are put into it before Init fills
    // the texts.
    view->Cell().looks = cell.looks;
    view->Init(3, Status::Missed, false, 50, nullptr);
    EXPECT_EQ(view->Header().GetText(), "Day 3");
    EXPECT_EQ(view->StatusWord().GetText(), "MISSED");
    // The label holds an Engine::Color, so it is turned back into bytes to compare with the cell's
    // Color32.
    EXPECT_EQ(Engine::Color32::From(view->StatusWord().GetColor()),
              (Engine::Color32{cell.missedStatusTextColor.r, cell.missedStatusTextColor.g,
                               cell.missedStatusTextColor.b, cell.missedStatusTextColor.a}));
    EXPECT_EQ(view->CentreText().GetText(), currency->ToFormattedDefault(50));
    EXPECT_TRUE(view->CentreText().GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->CentreImage().GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->Touch().Interactable());

    int taps = 0;
    view = DailyPrizeCellView::Create(canvas, {200, 260});
    view->Init(7, Status::Active, true, std::nullopt, [&] { ++taps; });
    EXPECT_TRUE(view->CentreImage().GetGameObject().ActiveSelf()) << "a special day shows its picture";
    EXPECT_FALSE(view->CentreText().GetGameObject().ActiveSelf());
    EXPECT_TRUE(view->Touch().Interactable());
    // Raises the click event directly, without any pointer input, so this proves the handler is
    // wired. Whether the button accepts touches is the separate check above.
    view->Touch().OnClick().Invoke();
    EXPECT_EQ(taps, 1);
    // Both views were created under this canvas, and the second one's handler refers to the local
    // count, so the canvas goes while that local still exists.
    Engine::GameObject::DestroyImmediate(canvas);
}
