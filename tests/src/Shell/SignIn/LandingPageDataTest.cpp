/*
 * Checks how the landing page's teaser data is read from JSON and how one of its winners is
 * written into a ticker cell. The reading tests pass in a fixed noon as the current time, so each
 * entry's timestamp can be compared exactly. The cell test needs the currency service from the
 * shared ServiceLocator, so it clears the locator before and after.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shell/SignIn/LandingPageData.h"
#include "src/Shell/SignIn/SignInControllers.h"

using namespace Quorvel;
using namespace Quorvel::Shell::SignIn;
using Common::Services::ServiceLocator;

namespace {

Engine::DateTime Noon() {
    return Engine::DateTime::FromParts(2031, 7, 4, 12, 0, 0);
}

// The shipped teaser: every entry is in the past, so the ticker never says
// something happens later.
TEST(LandingPageData, TheShippedTeaserReadsWithItsTickerEntriesInThePast) {
    const auto data = LandingPageData::Load(Noon());
    EXPECT_EQ(data.WinningsHeader, "TOTAL WINNINGS");
    EXPECT_EQ(data.Amount, 250000000);
    ASSERT_GE(data.Users.size(), 2u);  // the looping ticker needs two
    for (const auto& u : data.Users) {
        EXPECT_TRUE(u.Username && !u.Username->empty());
        EXPECT_LT(u.Timestamp, Noon()) << *u.Username;
        // The offset is signed and added to the given time, so an entry in the past has a negative
        // one.
        EXPECT_EQ(u.Timestamp,
                  Noon() + Engine::TimeSpan::FromTicks(u.OffsetSeconds * Engine::TimeSpan::TicksPerSecond));
    }
}

// The text "lots" is no number, so Amount keeps its default. The bare 5 is dropped, which puts "a"
// at index 0 and the entry with only winnings at index 1. An offset of -60 seconds from 12:00:00
// gives 11:59:00. Text that is not JSON gives no result at all, rather than one full of defaults.
TEST(LandingPageData, FieldsItLacksKeepTheirDefaultsAndOddEntriesAreSkipped) {
    const auto data = LandingPageData::FromJson(
        R"({"amount":"lots","users":[5,{"username":"a","offsetSeconds":-60},{"winnings":7}]})", Noon());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Amount, LandingPageData{}.Amount);
    EXPECT_EQ(data->TimestampFormat, "{0} AGO");
    ASSERT_EQ(data->Users.size(), 2u);
    EXPECT_EQ(data->Users[0].ActionTextFormat, "{0}{1}");
    EXPECT_EQ(data->Users[0].Timestamp,
              Noon() - Engine::TimeSpan::FromTicks(Engine::TimeSpan::TicksPerMinute));
    EXPECT_EQ(data->Users[1].Winnings, 7);
    EXPECT_FALSE(LandingPageData::FromJson("not json", Noon()));
}

TEST(LandingPageData, ATickerCellShowsTheActionAndTheAgeInThePageFormat) {
    ServiceLocator::Clear();
    ServiceLocator::Bind<Common::Services::CurrencyService>(
        std::make_shared<Common::Services::CurrencyService>());
    ServiceLocator::Bind<Common::Services::ITimeService>(std::make_shared<Common::Services::TimeService>());
    auto* page = Engine::GameObject::Create("Landing");
    auto* landing = page->AddComponent<LandingContext>();
    const auto now = Engine::DateTime::UtcNow();
    landing->startupData = LandingPageData::FromJson(
        R"({"timestampFormat":"{0} AGO","users":[{"username":"mira_t","winnings":12500,"offsetSeconds":-3600,
            "actionTextFormat":"{0} won {1}"}]})",
        now);
    ASSERT_TRUE(landing->startupData);
    auto* name = page->AddComponent<Engine::Text>();
    auto* time = Engine::GameObject::Create("Time", page)->AddComponent<Engine::Text>();
    // The age is passed in ready-made as "1h", so the entry's own offset does not decide the text.
    // The page's format turns it into "1h AGO".
    landing->SetText(landing->startupData->Users[0], name, nullptr, time, "1h");
    EXPECT_EQ(
        name->GetText(),
        "mira_t won " + ServiceLocator::Get<Common::Services::CurrencyService>()->ToFormattedUsd(12500));
    // The check above formats its expected value with the same service, so this one pins the
    // actual digits: 12500 is an amount in cents and reads $125.00.
    EXPECT_NE(name->GetText().find("$125.00"), std::string::npos);
    EXPECT_EQ(time->GetText(), "1h AGO");
    Engine::GameObject::DestroyImmediate(page);
    ServiceLocator::Clear();
}

}  // namespace
