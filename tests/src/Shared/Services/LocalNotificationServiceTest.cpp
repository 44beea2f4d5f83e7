/*
 * Tests how the notification service keeps its own list of typed counts and reports it to
 * observers. The list changes in two ways: a user record stored through StateData replaces it, and
 * SetCountOrRemoveNotificationFor edits it in place. Registered observers receive the full list
 * after either change, and once directly on registration. Init must run before a user record is
 * stored for the service to pick it up.
 */
#include <gtest/gtest.h>

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Implementations/LocalNotificationService.h"
#include "src/Shared/Services/StateData.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Services;
using Networking::ClientNotificationType;
using Networking::NWUser;

namespace {

// Copies type and count out of the shared entries, so a snapshot in seen stays as it was even if
// the service later changes the same entry.
struct Observer : INotificationObserver {
    std::vector<std::vector<std::pair<ClientNotificationType, int>>> seen;
    void NotificationsUpdated(const ClientNotificationList& notifications) override {
        std::vector<std::pair<ClientNotificationType, int>> now;
        for (const auto& n : notifications) now.emplace_back(n->NotificationType, n->Count);
        seen.push_back(now);
    }
};

std::shared_ptr<NWUser::NWClientNotifications> Entry(ClientNotificationType type, int count) {
    auto n = std::make_shared<NWUser::NWClientNotifications>();
    n->NotificationType = type;
    n->Count = count;
    return n;
}

constexpr auto GOAL = ClientNotificationType::UnclaimedGoal;
using Counts = std::vector<std::pair<ClientNotificationType, int>>;

struct NotificationFixture : ::testing::Test {
    LocalNotificationService service;
    Observer observer;
    NotificationFixture() {
        ServiceLocator::Clear();
        service.Init();
    }
    // The destructor body runs before the members are destroyed, so the service and the observer
    // still exist while this blank user is being stored.
    ~NotificationFixture() override { StateData::SetLastUser(NWUser{}); }
    void Arrive(ClientNotificationList list) {
        NWUser user;
        user.ClientNotifications = std::move(list);
        StateData::SetLastUser(user);
    }
};

}  // namespace

TEST_F(NotificationFixture, RegisteringTwiceKeepsOneRegistrationButAnswersBothTimes) {
    service.RegisterObserver(&observer);
    service.RegisterObserver(&observer);
    // Both calls are answered with the current, still empty list. The next change adds one
    // snapshot, not two, which is what proves the single registration.
    EXPECT_EQ(observer.seen, (std::vector<Counts>{{}, {}}));
    service.SetCountOrRemoveNotificationFor(2, GOAL);
    EXPECT_EQ(observer.seen.size(), 3u);
    EXPECT_EQ(observer.seen.back(), (Counts{{GOAL, 2}}));
    service.UnregisterObserver(&observer);
    service.UnregisterObserver(&observer);  // not registered: ignored
    service.SetCountOrRemoveNotificationFor(0, GOAL);
    EXPECT_EQ(observer.seen.size(), 3u);
}

TEST_F(NotificationFixture, UserRecordsReplaceTheListOnlyWhenTheyCarryOne) {
    service.RegisterObserver(&observer);
    Arrive(ClientNotificationList{Entry(GOAL, 4)});
    EXPECT_EQ(observer.seen.back(), (Counts{{GOAL, 4}}));
    Arrive(nullptr);  // absent: nothing is sent
    // The two snapshots are the answer to the registration and the first arrival; the null list
    // added none.
    EXPECT_EQ(observer.seen.size(), 2u);
    EXPECT_EQ(service.Notifications().Count(), 1u);
    Arrive(ClientNotificationList::Empty());  // empty: sent
    EXPECT_EQ(observer.seen.size(), 3u);
    EXPECT_TRUE(observer.seen.back().empty());
}

TEST_F(NotificationFixture, CountsAreSetOnTheFirstEntryAndRemovedFromAll) {
    Arrive(ClientNotificationList{Entry(GOAL, 1), Entry(ClientNotificationType::None, 5), Entry(GOAL, 2)});
    service.RegisterObserver(&observer);
    service.SetCountOrRemoveNotificationFor(3, GOAL);
    // Only the first of the two GOAL entries goes from 1 to 3. The later duplicate keeps its 2,
    // and the order is unchanged.
    EXPECT_EQ(observer.seen.back(), (Counts{{GOAL, 3}, {ClientNotificationType::None, 5}, {GOAL, 2}}));
    // A count of zero removes the type, and here it must take both GOAL entries; stopping at the
    // first would leave the stale 2 visible.
    service.SetCountOrRemoveNotificationFor(0, GOAL);
    EXPECT_EQ(observer.seen.back(), (Counts{{ClientNotificationType::None, 5}}));
    service.SetCountOrRemoveNotificationFor(6, GOAL);  // none left: appended
    EXPECT_EQ(observer.seen.back(), (Counts{{ClientNotificationType::None, 5}, {GOAL, 6}}));
}

TEST_F(NotificationFixture, TheListIsACopyOfTheStoredUsersList) {
    auto stored = Entry(GOAL, 4);
    Arrive(ClientNotificationList{stored});
    // One call edits an existing entry and the next appends a new one, so both the entries and the
    // list itself must be copies. Sharing the entries would turn the stored 4 into 1, and sharing
    // the list would make the stored count 2.
    service.SetCountOrRemoveNotificationFor(1, GOAL);
    service.SetCountOrRemoveNotificationFor(3, ClientNotificationType::None);
    EXPECT_EQ(stored->Count, 4);
    EXPECT_EQ(StateData::LastUser().ClientNotifications.Count(), 1u);
    EXPECT_EQ(StateData::LastUser().ClientNotifications[0]->Count, 4);
    EXPECT_EQ(service.Notifications()[0]->Count, 1);
}
