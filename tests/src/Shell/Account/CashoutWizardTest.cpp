// The cash-out wizard as a player goes through it, in the running app against
// the local server: the exact finish the server receives, the 100% road, the
// balance-moved refusal, other failures on review, a finish left in doubt, a
// failed start and the payee check; and the wizard's arithmetic.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "engine/ui/InputField.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Networking/Requests/RequestEnvironment.h"
#include "src/Shell/Account/CashoutContactInfo.h"
#include "src/Shell/Account/CashoutFigures.h"
#include "src/Shell/Account/CashoutFinished.h"
#include "src/Shell/Account/CashoutLocalization.h"
#include "src/Shell/Account/CashoutManageDonation.h"
#include "src/Shell/Account/CashoutReview.h"
#include "src/Shell/Account/CashoutStartScreen.h"
#include "src/Shell/Account/PayeeCheck.h"
#include "support/RewritingProxy.h"
#include "tests/src/Shell/Account/AccountFixture.h"

namespace AccountTests {
namespace {

using namespace Quorvel::Shell::Account;

TEST(CashoutFigures, DonationIsWholeCentsOfTheChosenPercent) {
    struct Case {
        std::int32_t percent;
        std::int64_t available, donation;
    } cases[] = {{53, 100, 53}, {33, 1001, 330},
                 {0, 100, 0},   {100, 1001, 1001},
                 {5, 19, 0},    {99, 100, 99},
                 {53, -5, 0},   {50, 9'000'000'000'000'000'001, 4'500'000'000'000'000'000}};
    for (const auto& c : cases)
        EXPECT_EQ(CashoutFigures::DonationAmount(c.percent, c.available), c.donation)
            << c.percent << "% of " << c.available;
}

TEST(CashoutFigures, SliderFractionRoundsHalvesToEven) {
    struct Case {
        float slider;
        std::int32_t percent;
    } cases[] = {{0.125f, 12}, {0.53f, 53}, {0.135f, 14}, {0.0f, 0}, {1.0f, 100}, {1.5f, 100}, {-0.2f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CashoutFigures::DonationPercentage(c.slider), c.percent) << c.slider;
}

TEST(PayeeCheck, TheWholeTextMustBeOneAddress) {
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"player@example.com", true},
        {"first.last+cash@mail.example.co.uk", true},
        {"o'neil@example.org", true},
        {"send it to player@example.com please", false},  // words around an address
        {"player@example.com\n", false},
        {"player@localhost", false},  // no dot after the at sign
        {"player@", false},
        {"@example.com", false},
        {"player example.com", false},
        {"", false},
        {"a@b.c;rm -rf", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PayeeCheck::IsEmailAddress(c.text), c.accepted) << c.text;
    EXPECT_FALSE(PayeeCheck::IsEmailAddress(std::string(300, 'a') + "@example.com"));
}

struct CashoutWizard : AccountFixture {
    // The seeded player with `cents` on the account; the app in the shell.
    void Begin(std::int64_t cents, std::vector<std::string> args = {}) {
        StartServer(std::move(args), [cents](json::object& player) { player["account"] = cents; });
        ASSERT_TRUE(StartApp()) << Scene();
    }

    CashoutStartScreen* OpenStart() {
        auto* start = Open<CashoutStartScreen>(CashoutForm::START_SCREEN);
        if (start) host.RunUntil([&] { return start->State != nullptr; }, 10);
        host.RunFrames(5);
        return start;
    }
    CashoutManageDonation* ToDonation() {
        auto* start = OpenStart();
        if (!start) return nullptr;
        EXPECT_NE(start->tokensValueTextBox->GetText().find("$"), std::string::npos);
        Shot("cashout-start");
        if (!Tap(start->Button.Get())) {
            ADD_FAILURE() << "the start step's button is off: next " << start->NextScreen << " allowed "
                          << StateData::CashoutData.IsAllowed;
            return nullptr;
        }
        return WaitFor<CashoutManageDonation>();
    }
    CashoutReview* ToReview(float slider, const std::string& payee) {
        auto* donation = ToDonation();
        if (!donation) return nullptr;
        donation->DonationAmountSlider->SetValue(slider);
        Shot("cashout-donation");
        if (!Tap(donation->Button.Get())) return nullptr;
        if (slider >= 1.0f) {
            auto [title, body] = CloseAlert(0);
            EXPECT_EQ(title, CashoutLocalization::CHARITY_DONATION_CONFIRMATION_TITLE);
            return WaitFor<CashoutReview>();
        }
        auto* contact = WaitFor<CashoutContactInfo>();
        if (!contact) return nullptr;
        contact->UserInfoText->SetText(payee);
        Shot("cashout-contact");
        if (!Tap(contact->Button.Get())) return nullptr;
        return WaitFor<CashoutReview>();
    }
    int FinishesSent() const { return server->Faults().TimesSeen("/users/cashout_finish"); }
    bool WizardClosed() {
        return host.RunUntil([&] { return !dynamic_cast<CashoutForm*>(Top()); }, 10);
    }
};

TEST_F(CashoutWizard, FiftyThreePercentOfOneDollarReachesTheServerExactly) {
    Begin(100);
    auto* review = ToReview(0.53f, "player@example.com");
    ASSERT_TRUE(review);
    EXPECT_EQ(review->State->DonationPercentage, 53);
    EXPECT_EQ(review->State->DonationAmount, 53);
    EXPECT_EQ(review->State->FinalCashoutAmount, 47);
    EXPECT_EQ(review->charityAmountText->GetText(), "$0.53");
    EXPECT_EQ(review->remainingAmountText->GetText(), "$0.47");
    EXPECT_EQ(review->remainingPercentText->GetText(), "47%");
    EXPECT_EQ(review->charityPercentText->GetText(), "53% to Local Charity");
    EXPECT_TRUE(review->userInfoContainer->ActiveSelf());
    Shot("cashout-review");

    // A double tap (and another press while the first is on its way) sends one finish.
    ASSERT_TRUE(Tap(review->Button.Get()));
    review->Submit();
    Press(review->Button->GetGameObject());
    auto* done = WaitFor<CashoutFinished>();
    ASSERT_TRUE(done);
    host.RunFrames(60);
    EXPECT_EQ(FinishesSent(), 1);
    const auto received = Cashouts();
    ASSERT_EQ(received.size(), 1u);
    const auto& body = received[0].as_object();
    EXPECT_EQ(body.at("charityPercent").as_int64(), 53);
    EXPECT_EQ(body.at("desiredCharityAmount").as_int64(), 53);
    EXPECT_EQ(body.at("desiredPlayerAmount").as_int64(), 47);
    EXPECT_EQ(body.at("payee").as_string(), "player@example.com");
    EXPECT_EQ(StateData::LastUser().Account, 0);
    EXPECT_EQ(StateData::LastUser().CashOut.TotalDonations, 53);
    EXPECT_EQ(done->PercentAmount->GetText(), "53%");
    EXPECT_EQ(done->CashOutAmount->GetText(), "$1.00");
    Shot("cashout-done");
    ASSERT_TRUE(Tap(done->Button.Get()));
    EXPECT_TRUE(WizardClosed());
}

// The review under the done step has sent its finish and takes no more taps:
// going back from the done step closes the wizard as its button does.
TEST_F(CashoutWizard, BackOnTheDoneStepClosesTheWizard) {
    Begin(100);
    auto* review = ToReview(0.5f, "player@example.com");
    ASSERT_TRUE(review);
    ASSERT_TRUE(Tap(review->Button.Get()));
    auto* done = WaitFor<CashoutFinished>();
    ASSERT_TRUE(done);
    done->TryDismiss();
    EXPECT_TRUE(WizardClosed()) << "the review was left on screen with no way on";
    EXPECT_EQ(FinishesSent(), 1);
}

TEST_F(CashoutWizard, AllToCharitySkipsThePayeeAndSendsNoPayee) {
    Begin(1001);
    auto* review = ToReview(1.0f, "");
    ASSERT_TRUE(review);
    EXPECT_FALSE(review->userInfoContainer->ActiveSelf());
    EXPECT_EQ(review->State->DonationAmount, 1001);
    Shot("cashout-review-all");
    ASSERT_TRUE(Tap(review->Button.Get()));
    ASSERT_TRUE(WaitFor<CashoutFinished>());
    const auto received = Cashouts();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].at("charityPercent").as_int64(), 100);
    EXPECT_EQ(received[0].at("desiredCharityAmount").as_int64(), 1001);
    EXPECT_EQ(received[0].at("desiredPlayerAmount").as_int64(), 0);
}

TEST_F(CashoutWizard, BackOnTheConfirmationStaysOnTheDonationStep) {
    Begin(100);
    auto* donation = ToDonation();
    ASSERT_TRUE(donation);
    donation->DonationAmountSlider->SetValue(1.0f);
    ASSERT_TRUE(Tap(donation->Button.Get()));
    EXPECT_EQ(CloseAlert(1).first, CashoutLocalization::CHARITY_DONATION_CONFIRMATION_TITLE);
    EXPECT_EQ(Top(), donation);
    // The slider never goes under the server's minimum share (5%).
    donation->DonationAmountSlider->SetValue(0.01f);
    EXPECT_EQ(donation->State->DonationPercentage, 5);
    EXPECT_FLOAT_EQ(donation->DonationAmountSlider->Value(), 0.05f);
}

TEST_F(CashoutWizard, BalanceMovedSinceTheStartClosesTheWizard) {
    Begin(100);
    auto* review = ToReview(0.5f, "player@example.com");
    ASSERT_TRUE(review);
    ASSERT_EQ(Post("/users/set_balance", {{"amount", 130}}), 200);
    ASSERT_TRUE(Tap(review->Button.Get()));
    auto [title, body] = CloseAlert(0);
    EXPECT_EQ(title, CashoutLocalization::BALANCE_MISMATCH);
    EXPECT_NE(body.find("balance changed"), std::string::npos) << body;
    EXPECT_TRUE(WizardClosed());
    EXPECT_EQ(StateData::LastUser().Account, 130);  // refreshed from the server
    EXPECT_TRUE(Cashouts().empty());
}

// A failure other than the balance's leaves review usable: the button, the
// navigation bar and the back key come back, and a second try goes through.
struct CashoutReviewFailure : CashoutWizard, ::testing::WithParamInterface<int> {};

TEST_P(CashoutReviewFailure, LeavesReviewUsable) {
    Begin(100, {"--fail", "/users/cashout_finish=" + std::to_string(GetParam()) + ",1"});
    auto* review = ToReview(0.25f, "player@example.com");
    ASSERT_TRUE(review);
    ASSERT_TRUE(Tap(review->Button.Get()));
    host.RunUntil([&] { return Dialog() != nullptr; }, 20);
    EXPECT_FALSE(review->Button->Interactive());
    EXPECT_FALSE(review->AllowBackButtonDismissal);
    Shot("cashout-review-failed-" + std::to_string(GetParam()));
    EXPECT_EQ(CloseAlert(0).first, CashoutLocalization::GENERAL_ERROR);
    EXPECT_EQ(Top(), review);
    EXPECT_TRUE(review->Button->Interactive());
    EXPECT_TRUE(review->AllowBackButtonDismissal);
    auto* bar = dynamic_cast<Quorvel::Common::Components::NavigationBar*>(review->NavigationBar());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->Interactive);
    EXPECT_EQ(FinishesSent(), 1);  // never re-sent by the pipeline
    ASSERT_TRUE(Tap(review->Button.Get()));
    ASSERT_TRUE(WaitFor<CashoutFinished>());
    ASSERT_EQ(Cashouts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Statuses, CashoutReviewFailure, ::testing::Values(500, 400, 0));

// A finish that gets no verdict from the server is in doubt: the server's
// record of the player's cash-outs decides what the player is told, and the
// money moves once whatever the player taps next.
struct DoubtCase {
    const char* name;
    std::vector<std::string> serverArgs;
    bool takenBeforeTheCheck;  // the server had taken it when the client read the user again
    // The reads of the user after the tap that the server refuses (a 400).
    int checksRefused = 0;
    // Told it failed: the read after the alert shows it taken.
    bool takenAfterTheAlert = true;
    // A proxy between the app and the server passes the finish on and then
    // drops its reply (0) or answers with this status instead (-1: no proxy).
    int proxied = -1;
};

void PrintTo(const DoubtCase& c, std::ostream* os) {
    *os << c.name;
}

struct CashoutInDoubt : CashoutWizard, ::testing::WithParamInterface<DoubtCase> {
    // Each attempt of a request made from here on gives up after 2 s.
    void SetUp() override {
        CashoutWizard::SetUp();
        timeoutBefore = Quorvel::Common::Networking::Requests::RequestEnvironment::RequestTimeoutInSeconds();
    }
    void TearDown() override {
        Quorvel::Common::Networking::Requests::RequestEnvironment::SetRequestTimeoutInSeconds(timeoutBefore);
        CashoutWizard::TearDown();
    }
    int timeoutBefore = 0;
    std::unique_ptr<::TestSupport::RewritingProxy> proxy;
};

TEST_P(CashoutInDoubt, TheServersRecordDecidesAndTheMoneyMovesOnce) {
    const auto& c = GetParam();
    if (c.proxied < 0) {
        Begin(100, c.serverArgs);
    } else {
        StartServer(c.serverArgs, [](json::object& player) { player["account"] = 100; });
        proxy = std::make_unique<::TestSupport::RewritingProxy>(
            Origin(), [status = c.proxied](const std::string& method, const std::string& path, auto& reply) {
                if (method != "POST" || !path.ends_with("/users/cashout_finish")) return;
                if (status == 0)
                    reply.drop = true;
                else
                    reply.status = status;
            });
        ::setenv("QUORVEL_SERVER_HOST_URL", proxy->Host().c_str(), 1);
        ASSERT_TRUE(StartApp()) << Scene();
    }
    auto* review = ToReview(0.25f, "player@example.com");
    ASSERT_TRUE(review);
    Quorvel::Common::Networking::Requests::RequestEnvironment::SetRequestTimeoutInSeconds(2);
    if (c.checksRefused > 0) server->Faults().AddFailure({"/users", 400, c.checksRefused});
    const int readsBefore = server->Faults().TimesSeen("/users");
    ASSERT_TRUE(Tap(review->Button.Get()));
    if (c.takenBeforeTheCheck) {
        // Taken: the done step, as if the reply had come, and no alert.
        auto* done = WaitFor<CashoutFinished>(40);
        EXPECT_FALSE(Dialog()) << Dialog()->titleField->GetText() << ": " << Dialog()->bodyField->GetText();
        ASSERT_TRUE(done) << "the player was told the cash-out failed though the server took it";
        EXPECT_EQ(StateData::LastUser().Account, 0);
        EXPECT_EQ(done->CashOutAmount->GetText(), "$1.00");
        Shot(std::string("cashout-in-doubt-") + c.name);
    } else {
        // Not seen taken by any of the checks, each a read of the user: the
        // player is told it failed. The server has taken the first finish by
        // the time the alert is closed; the user is then read once more, so
        // the top bar follows the server.
        ASSERT_TRUE(host.RunUntil([&] { return Dialog() != nullptr; }, 40));
        EXPECT_EQ(server->Faults().TimesSeen("/users") - readsBefore, CashoutReview::IN_DOUBT_CHECKS)
            << "the checks of a finish in doubt";
        // The hold is on the real clock, which runs slower than the app's here.
        ASSERT_TRUE(host.RunUntil([&] { return Cashouts().size() == 1; }, 3600));
        EXPECT_EQ(StateData::LastUser().Account, 100);
        EXPECT_EQ(CloseAlert(0).first, CashoutLocalization::GENERAL_ERROR);
        if (c.takenAfterTheAlert) {
            // That read shows it taken: the done step, not the review again.
            auto* done = WaitFor<CashoutFinished>(20);
            ASSERT_TRUE(done) << "the review came back for a cash-out the server took";
            EXPECT_EQ(StateData::LastUser().Account, 0) << "the top bar kept the balance the server no longer holds";
            EXPECT_EQ(done->CashOutAmount->GetText(), "$1.00");
            EXPECT_EQ(server->Faults().TimesSeen("/users") - readsBefore, CashoutReview::IN_DOUBT_CHECKS + 1);
            Shot(std::string("cashout-in-doubt-") + c.name);
            ASSERT_TRUE(Tap(done->Button.Get()));
            EXPECT_TRUE(WizardClosed());
        } else {
            // That read is refused too, so the client cannot tell: the step
            // comes back with the balance it knew. A second finish is refused
            // and the wizard closes on the server's balance.
            ASSERT_TRUE(host.RunUntil([&] { return review->Button->Interactive(); }, 20));
            ASSERT_EQ(Top(), review);
            EXPECT_EQ(StateData::LastUser().Account, 100);
            EXPECT_EQ(server->Faults().TimesSeen("/users") - readsBefore, CashoutReview::IN_DOUBT_CHECKS + 1);
            ASSERT_TRUE(Tap(review->Button.Get()));
            EXPECT_EQ(CloseAlert(0).first, CashoutLocalization::BALANCE_MISMATCH);
            EXPECT_TRUE(WizardClosed());
            EXPECT_EQ(StateData::LastUser().Account, 0);
        }
    }
    host.RunFrames(30);
    EXPECT_EQ(Cashouts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CashoutInDoubt,
    ::testing::Values(
        // Taken at once; the reply comes after the time-out.
        DoubtCase{"LateReply", {"--delay-reply", "/users/cashout_finish=5000,1"}, true},
        // Taken; the reply is cut short and cannot be read.
        DoubtCase{"CutReply", {"--garble", "/users/cashout_finish=cut,1"}, true},
        // Taken; the reply is lost on its way, or a gateway answers instead.
        DoubtCase{"ReplyDropped", {}, true, 0, true, 0}, DoubtCase{"Answered503", {}, true, 0, true, 503},
        DoubtCase{"Answered502", {}, true, 0, true, 502}, DoubtCase{"Answered522", {}, true, 0, true, 522},
        // Held before the server takes it, past the time-out and the checks.
        DoubtCase{"HeldRequest", {"--delay", "/users/cashout_finish=8000,1"}, false},
        // Taken; the first check is refused, a later one sees it.
        DoubtCase{"FirstCheckRefused", {"--garble", "/users/cashout_finish=cut,1"}, true, 1},
        // Taken; every check is refused, the read after the alert is not.
        DoubtCase{"EveryCheckRefused",
                  {"--garble", "/users/cashout_finish=cut,1"},
                  false,
                  CashoutReview::IN_DOUBT_CHECKS},
        // Taken; the read after the alert is refused too, so the client cannot tell.
        DoubtCase{"EveryReadRefused",
                  {"--garble", "/users/cashout_finish=cut,1"},
                  false,
                  CashoutReview::IN_DOUBT_CHECKS + 1,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CashoutWizard, AFailedStartShowsWhyAndKeepsContinueOff) {
    Begin(100, {"--fail", "/users/cashout_start=500,5"});
    auto* start = Open<CashoutStartScreen>(CashoutForm::START_SCREEN);
    ASSERT_TRUE(start);
    host.RunUntil([&] { return start->errorTextBox->GetGameObject().ActiveSelf(); }, 20);
    EXPECT_TRUE(start->errorTextBox->GetGameObject().ActiveSelf());
    EXPECT_NE(start->errorTextBox->GetText().find(CashoutLocalization::GENERAL_ERROR), std::string::npos);
    EXPECT_FALSE(start->Button->Interactive());
    EXPECT_FALSE(start->State);
    Shot("cashout-start-failed");
}

// A start reply whose figures no sound server sends (negative or missing
// amounts, a percent outside 0..100) is refused on the failed start's road:
// the error is said, nothing of it is drawn as money, the wizard goes no
// further, and the player's figures stay the server's.
struct CashoutHostileStart : CashoutWizard, ::testing::WithParamInterface<const char*> {};

TEST_P(CashoutHostileStart, IsRefusedAndNothingOfItIsShown) {
    Begin(100, {"--garble", std::string("/users/cashout_start=") + GetParam() + ",1"});
    auto* start = Open<CashoutStartScreen>(CashoutForm::START_SCREEN);
    ASSERT_TRUE(start);
    ASSERT_TRUE(host.RunUntil([&] { return start->errorTextBox->GetGameObject().ActiveSelf(); }, 20));
    EXPECT_NE(start->errorTextBox->GetText().find(CashoutLocalization::GENERAL_ERROR), std::string::npos);
    EXPECT_NE(start->errorTextBox->GetText().find("Refused the cash-out's figures"), std::string::npos)
        << start->errorTextBox->GetText();
    EXPECT_FALSE(start->Button->Interactive());
    EXPECT_FALSE(start->State);
    EXPECT_FALSE(start->cashOutReadyObjects[0]->ActiveSelf());
    EXPECT_FALSE(start->cashOutNotReadyObjects[0]->ActiveSelf());
    EXPECT_EQ(StateData::LastUser().Account, 100);
    EXPECT_EQ(server->Faults().TimesSeen("/users/cashout_finish"), 0);
    Shot(std::string("cashout-start-hostile-") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Replies, CashoutHostileStart,
                         ::testing::Values("negative", "missing", "negative:minCharityPercent",
                                           "missing:available", "negative:minCashoutValue"),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(CashoutWizard, BelowTheMinimumTheButtonStaysOff) {
    Begin(50);  // the seed's minimum is 100 cents
    auto* start = OpenStart();
    ASSERT_TRUE(start);
    EXPECT_FALSE(start->Button->Interactive());
    EXPECT_TRUE(start->cashOutNotReadyObjects[0]->ActiveSelf());
    EXPECT_FALSE(start->cashOutReadyObjects[0]->ActiveSelf());
    EXPECT_EQ(start->unlockDifferenceTextBox->GetText(),
              "You're just $0.50 away from being able to cash out");
    Shot("cashout-start-not-ready");
}

TEST_F(CashoutWizard, APayeeWithWordsAroundItIsRefusedUntilFocusedAgain) {
    Begin(100);
    auto* donation = ToDonation();
    ASSERT_TRUE(donation);
    donation->DonationAmountSlider->SetValue(0.5f);
    ASSERT_TRUE(Tap(donation->Button.Get()));
    auto* contact = WaitFor<CashoutContactInfo>();
    ASSERT_TRUE(contact);
    EXPECT_FALSE(contact->Button->Interactive());  // nothing typed yet
    contact->UserInfoText->SetText("pay player@example.com");
    ASSERT_TRUE(Tap(contact->Button.Get()));
    host.RunFrames(10);
    EXPECT_EQ(Top(), contact);
    EXPECT_EQ(contact->InputFeedbackText->GetText(), CashoutLocalization::CONTACT_ERROR);
    EXPECT_EQ(contact->InputFeedbackText->GetColor(), contact->InputFeedbackColorError);
    Shot("cashout-contact-error");
    contact->UserInfoText->ManualDeselect();
    contact->UserInfoText->ManualSelect();
    EXPECT_EQ(contact->InputFeedbackText->GetText(), CashoutLocalization::CONTACT_INSTRUCTIONS);
    // Refused again, then mended without leaving the field: once the address
    // is taken the refusal is gone, also when the player comes back from the
    // review to change it.
    ASSERT_TRUE(Tap(contact->Button.Get()));
    host.RunFrames(10);
    ASSERT_EQ(contact->InputFeedbackText->GetText(), CashoutLocalization::CONTACT_ERROR);
    contact->UserInfoText->SetText("player@example.com");
    ASSERT_TRUE(Tap(contact->Button.Get()));
    auto* review = WaitFor<CashoutReview>();
    ASSERT_TRUE(review);
    review->TryDismiss();
    ASSERT_EQ(WaitFor<CashoutContactInfo>(), contact);
    EXPECT_EQ(contact->UserInfoText->GetText(), "player@example.com");
    EXPECT_EQ(contact->InputFeedbackText->GetText(), CashoutLocalization::CONTACT_INSTRUCTIONS);
    EXPECT_EQ(contact->InputFeedbackText->GetColor(), contact->InputFeedbackColor);
    Shot("cashout-contact-back-from-review");
    // Back goes to the donation step only.
    contact->TryDismiss();
    EXPECT_EQ(WaitFor<CashoutManageDonation>(), donation);
}

}  // namespace
}  // namespace AccountTests
