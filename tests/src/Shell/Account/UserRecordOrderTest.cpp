// Two reads of the user record in flight at once, their answers crossing on
// the way back (the local server holds the first one's answer): the record
// held, and the top bar's balance, stay with the newer answer.

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "tests/src/Shell/Account/AccountFixture.h"

namespace AccountTests {
namespace {

namespace Net = Quorvel::Common::Networking;
using namespace std::chrono_literals;

struct UserRecordOrder : AccountFixture {
    // A read of the user as the screens make it: asked for, then stored.
    static Engine::Task<void> ReadAndStore(std::optional<Net::NWUser>* read) {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        auto user = co_await api->ExecuteRequest(
            std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard), "Test", __FILE__,
            __LINE__);
        *read = user;
        StateData::SetLastUser(std::move(user));
    }
    static std::string TopBarBalance() {
        auto* bar = Engine::GameObject::FindObjectOfType<Quorvel::Common::Views::Bars::TopBar>();
        return bar && bar->userAccountTokensValue ? bar->userAccountTokensValue->GetText() : std::string();
    }
};

TEST_F(UserRecordOrder, AnAnswerAskedForEarlierThatComesLastDoesNotTakeTheBalanceBack) {
    StartServer();
    ASSERT_TRUE(StartApp());
    const std::int64_t before = StateData::LastUser().Account;
    const std::string shownBefore = TopBarBalance();
    ASSERT_FALSE(shownBefore.empty());

    // The first read: taken at once, its answer held for a while.
    server->Faults().AddDelay({"/users", 4000, 1, true});
    const int seen = server->Faults().TimesSeen("/users");
    std::optional<Net::NWUser> early;
    Engine::Spawn(ReadAndStore(&early));
    ASSERT_TRUE(host.RunUntil([&] { return server->Faults().TimesSeen("/users") > seen; }, 10));
    std::this_thread::sleep_for(300ms);  // it has been read on the server before the balance moves

    // The balance moves; a second read answers at once and is stored.
    ASSERT_EQ(Post("/users/set_balance", json::object{{"amount", before + 700}}), 200);
    std::optional<Net::NWUser> late;
    Engine::Spawn(ReadAndStore(&late));
    ASSERT_TRUE(host.RunUntil([&] { return late.has_value(); }, 10));
    ASSERT_FALSE(early.has_value()) << "the first answer is still held";
    host.RunFrames(10);
    EXPECT_EQ(StateData::LastUser().Account, before + 700);
    const std::string shownAfter = TopBarBalance();
    EXPECT_NE(shownAfter, shownBefore);

    // The first answer arrives last, with the balance as it was.
    ASSERT_TRUE(host.RunUntil([&] { return early.has_value(); }, 30));
    host.RunFrames(10);
    EXPECT_EQ(early->Account, before) << "it was read before the balance moved";
    EXPECT_EQ(StateData::LastUser().Account, before + 700) << "the older answer does not replace the newer";
    EXPECT_EQ(TopBarBalance(), shownAfter);

    // A read asked for after both still lands.
    ASSERT_EQ(Post("/users/set_balance", json::object{{"amount", before + 900}}), 200);
    std::optional<Net::NWUser> next;
    Engine::Spawn(ReadAndStore(&next));
    ASSERT_TRUE(host.RunUntil([&] { return next.has_value(); }, 10));
    EXPECT_EQ(StateData::LastUser().Account, before + 900);
}

}  // namespace
}  // namespace AccountTests
