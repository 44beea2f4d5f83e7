/*
 * Tests how the item service joins static item definitions with the holdings in the current user
 * record. Init builds one table entry per definition, and a later StateData::SetLastUser feeds the
 * user's inventory into those entries and raises one UserInventoryUpdated event on the bus.
 * StateData and ServiceLocator are process-wide, so the bus must be bound and the app data filled
 * before Init runs, and both are reset between tests. The loyalty item is the special case: its
 * quantity combines a whole-point total from the user with the parts in the inventory.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/Implementations/ItemService.h"
#include "src/Shared/Services/StateData.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Services;
using Networking::NWItem;
using Networking::NWItemDefinition;
using Networking::NWUser;

namespace {

NWItemDefinition Definition(const std::string& type, bool fractional) {
    NWItemDefinition d;
    d.ItemType = type;
    d.DisplayName = type + " name";
    d.IsFractional = fractional;
    return d;
}

std::shared_ptr<NWItem> Held(const std::string& type, std::int64_t quantity) {
    auto item = std::make_shared<NWItem>();
    item->ItemType = type;
    item->Quantity = quantity;
    return item;
}

// Leaves Init to the test body, so a test can still choose what is in StateData when the table is
// built.
struct ItemFixture : ::testing::Test {
    Engine::TestHost host;
    std::shared_ptr<ItemService> service = std::make_shared<ItemService>();
    int inventoryEvents = 0;

    ItemFixture() {
        ServiceLocator::Clear();
        auto bus = std::make_shared<EventDispatchService>();
        ServiceLocator::Bind<IEventDispatchService>(bus);
        // Of receives a plain function address, so Count has to be static and reaches the running
        // fixture through the counter pointer.
        bus->AddListener(EventHandler<Events::UserInventoryUpdated>::Of(&Count));
        counter = &inventoryEvents;
        StateData::AppData = {};
        StateData::AppData.ItemDefinitions = Quorvel::Dictionary<std::string, NWItemDefinition>::Empty();
        for (auto d : {Definition("BasicSpin", false), Definition("MegaSpin", false),
                       Definition("LoyaltyPointParts", true)}) {
            StateData::AppData.ItemDefinitions.Set(*d.ItemType, d);
        }
    }
    ~ItemFixture() override {
        ServiceLocator::Clear();
        StateData::AppData = {};
        // StateData outlives the fixture, so a blank user replaces "ann" here; otherwise her
        // inventory would still be the last user when the next test starts.
        StateData::SetLastUser(NWUser{});
        counter = nullptr;
    }
    static inline int* counter = nullptr;
    static void Count(const Events::UserInventoryUpdated&) {
        if (counter) ++*counter;
    }
    // Stands in for a user record arriving from the server. The inventory holds shared pointers,
    // so the service sees the same NWItem objects the test keeps.
    void Publish(Quorvel::List<std::shared_ptr<NWItem>> inventory, std::int32_t loyalty) {
        NWUser user;
        user.Username = "ann";
        user.Inventory = std::move(inventory);
        user.LoyaltyPoints.TotalCount = loyalty;
        StateData::SetLastUser(user);
    }
};

}  // namespace

TEST_F(ItemFixture, HoldingsJoinTheirDefinitions) {
    host.Run(service->Init());
    ASSERT_EQ(service->AllItems().size(), 3u);
    EXPECT_EQ(service->GetItem(""), nullptr);
    EXPECT_EQ(service->GetItem("Unknown"), nullptr);
    EXPECT_EQ(service->GetItem("MegaSpin")->Quantity(), 0);  // no holding yet

    struct Case {
        std::string type;
        std::int64_t quantity;
        std::int64_t whole;
        std::string displayName;
    };
    auto inventory = Quorvel::List<std::shared_ptr<NWItem>>::Empty();
    inventory.Add(Held("BasicSpin", 3));
    inventory.Add(Held("Unknown", 9));  // not in the app data: ignored
    inventory.Add(Held("LoyaltyPointParts", 30));
    Publish(inventory, 7);
    const Case cases[] = {
        {"BasicSpin", 3, 3, "BasicSpin name"},
        {"MegaSpin", 0, 0, "MegaSpin name"},
        {"LoyaltyPointParts", 730, 7, "LoyaltyPointParts name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto item = service->GetItem(c.type);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Quantity(), c.quantity);
        EXPECT_EQ(item->WholeQuantity(), c.whole);
        EXPECT_EQ(item->DisplayName(), c.displayName);
    }
    EXPECT_EQ(inventoryEvents, 1);
    // Compares pointers, not contents: the entry must expose the very record that was published.
    EXPECT_EQ(service->GetItem("BasicSpin")->UserItem(), inventory[0]);
}

TEST_F(ItemFixture, LoyaltyPointsAreConvertedOncePerRecordIn64Bits) {
    host.Run(service->Init());
    auto inventory = Quorvel::List<std::shared_ptr<NWItem>>::Empty();
    auto record = Held("LoyaltyPointParts", 30);
    inventory.Add(record);
    Publish(inventory, 7);
    Publish(inventory, 7);  // the same record again (a copy of the user shares it)
    // Adding the points to the record itself would give 730 on the first pass and 1430 on the
    // second, so the sum has to be kept apart from the record.
    EXPECT_EQ(service->GetItem("LoyaltyPointParts")->Quantity(), 730);
    EXPECT_EQ(record->Quantity, 30);  // the server's record is left as it came

    Publish(inventory, 30'000'000);  // times 100 is past 32 bits
    // 30,000,000 * 100 + 30 = 3,000,000,030, while a signed 32-bit integer ends at 2,147,483,647.
    // The multiplication must therefore be done in 64 bits, not widened afterwards.
    EXPECT_EQ(service->GetItem("LoyaltyPointParts")->Quantity(), 3'000'000'030LL);
}

TEST_F(ItemFixture, AMissingLoyaltyRecordIsMadeAndANullListChangesNothing) {
    host.Run(service->Init());
    Publish(Quorvel::List<std::shared_ptr<NWItem>>::Empty(), 7);
    // With no parts record the total is 7 * 100 + 0 = 700.
    EXPECT_EQ(service->GetItem("LoyaltyPointParts")->Quantity(), 700);
    EXPECT_EQ(inventoryEvents, 1);
    // A null list means the record carries no inventory, unlike an empty one. The new total of 9
    // is ignored as well, so the quantity stays 700 instead of 900 and no event is raised.
    Publish(nullptr, 9);
    EXPECT_EQ(service->GetItem("LoyaltyPointParts")->Quantity(), 700);
    EXPECT_EQ(inventoryEvents, 1);
}

TEST_F(ItemFixture, TheTableIsFilledOncePerProcess) {
    host.Run(service->Init());
    // With the definitions gone, a second Init that rebuilt the table would leave it empty; three
    // entries show that it was kept.
    StateData::AppData.ItemDefinitions = nullptr;
    host.Run(service->Init());
    EXPECT_EQ(service->AllItems().size(), 3u);
    Publish(Quorvel::List<std::shared_ptr<NWItem>>::Empty(), 1);
    EXPECT_EQ(inventoryEvents, 1);  // one subscription
}

TEST(ItemService, WithoutDefinitionsTheTableIsEmptyButUpdatesStillPublish) {
    Engine::TestHost host;
    ServiceLocator::Clear();
    auto bus = std::make_shared<EventDispatchService>();
    ServiceLocator::Bind<IEventDispatchService>(bus);
    static int events = 0;
    // The listener is a captureless lambda turned into a function pointer, so the counter must be
    // static; it is zeroed here because a static keeps its value if the test is repeated in one
    // process.
    events = 0;
    bus->AddListener(EventHandler<Events::UserInventoryUpdated>::Of(
        +[](const Events::UserInventoryUpdated&) { ++events; }));
    StateData::AppData = {};
    auto service = std::make_shared<ItemService>();
    host.Run(service->Init());
    EXPECT_TRUE(service->AllItems().empty());
    NWUser user;
    user.Inventory = Quorvel::List<std::shared_ptr<NWItem>>::Empty();
    user.Inventory.Add(Held("BasicSpin", 1));
    StateData::SetLastUser(user);
    // A holding alone doesn't create an entry, but the event still goes out.
    EXPECT_EQ(service->GetItem("BasicSpin"), nullptr);
    EXPECT_EQ(events, 1);
    StateData::SetLastUser(NWUser{});
    ServiceLocator::Clear();
}
