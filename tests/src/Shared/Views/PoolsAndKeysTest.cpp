/*
 * Checks who owns pooled objects and when they go, and how string keys turn a constant's name into
 * its text. A provider hands out pools by template key, each pool has a container object under the
 * provider, and a PooledObjectContainer takes its object from the pool given to Init. Pools are
 * held by shared pointer, so a container lasts only as long as someone holds its pool. Frames are
 * run between steps because the tests look at the scene after objects have had time to go.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/ui/LayoutElement.h"
#include "src/Shared/Views/Pools/ObjectPoolProvider.h"
#include "src/Shared/Views/Pools/PooledObjectContainer.h"
#include "src/Shared/Views/StringKey.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

class Card : public Engine::Component, public IPooledObject {
public:
    std::string templateKey;
};

// Each instance carries the key it was built from, so a test can tell which template a pool used.
// The lambda copies the key because it runs long after this call has returned.
void RegisterCard(const std::string& key) {
    Engine::Templates::Register(key, [key](Engine::GameObject* parent) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>(key, parent);
        go->AddComponent<Card>()->templateKey = key;
        return go;
    });
}

using PoolsTest = ViewsFixture;

TEST_F(PoolsTest, ProvidersPoolsAndContainers) {
    RegisterCard("CardA");
    RegisterCard("CardB");
    auto* first = Engine::GameObject::Create("Pools")->AddComponent<ObjectPoolProvider>();
    // Held as a Ref, not a raw pointer, because it is tested after the object has destroyed
    // itself.
    Engine::Ref<Engine::GameObject> secondObject(Engine::GameObject::Create("MorePools"));
    secondObject->AddComponent<ObjectPoolProvider>();
    Frames(1);
    EXPECT_FALSE(secondObject) << "a later provider destroys itself";
    EXPECT_EQ(&ObjectPoolProvider::Instance(), first);

    auto poolA = first->GetObjectPool<Card>("CardA");
    auto poolB = first->GetObjectPool<Card>("CardB");
    EXPECT_NE(poolA, poolB);
    // Both containers have the same name, so a name can't tell two pools apart.
    EXPECT_EQ(poolA->InstanceContainer()->Name(), poolB->InstanceContainer()->Name());
    EXPECT_EQ(poolB->GetInstance(canvasObject)->templateKey, "CardB") << "each pool keeps its own template";

    auto* containerObject = Engine::GameObject::Create<Engine::RectTransform>("Slot", canvasObject);
    auto* element = containerObject->AddComponent<Engine::LayoutElement>();
    element->SetPreferredWidth(55);
    auto* container = containerObject->AddComponent<PooledObjectContainer>();
    container->Init({.PreferredHeight = 120, .PreferredWidth = 0}, poolA);
    EXPECT_FLOAT_EQ(element->PreferredHeight(), 120);
    EXPECT_FLOAT_EQ(element->PreferredWidth(), 55) << "a size of 0 keeps the element's own";
    EXPECT_FALSE(container->HasLoadedPooledObject());
    auto* card = container->LoadPooledObject();
    EXPECT_EQ(container->GetPooledObject(), card) << "one object, made once";
    EXPECT_EQ(containerObject->ChildCount(), 1);
    container->UnloadPooledObject();
    EXPECT_FALSE(container->HasLoadedPooledObject());
    // No frame runs between the unload and this load, and the first card still counts as a child,
    // so the count goes from 1 to 2.
    EXPECT_NE(container->LoadPooledObject(), nullptr);
    EXPECT_EQ(containerObject->ChildCount(), 2) << "a new instance after an unload";

    // With the only provider gone, Instance throws; it does not create a new one.
    Engine::GameObject::DestroyImmediate(&first->GetGameObject());
    EXPECT_THROW(ObjectPoolProvider::Instance(), std::runtime_error);
}

// A list of the scene that holds the pools it took.
class CardList : public Engine::Component {
public:
    // These shared pointers keep the pools alive, and destroying the component releases them.
    std::vector<std::shared_ptr<SceneObjectPool<Card>>> pools;
};

TEST(PoolContainers, EachPoolsContainerGoesWithThePoolAndNoneOutlivesASceneLoad) {
    Engine::TestHost host;
    RegisterCard("CardA");
    Engine::SceneManager::Register("NextScene",
                                   [](Engine::Scene&) { Engine::GameObject::Create("NextRoot"); });
    auto* provider = Engine::GameObject::Create("Pools")->AddComponent<ObjectPoolProvider>();
    Engine::Ref<Engine::GameObject> providerObject(&provider->GetGameObject());
    auto* list = Engine::GameObject::Create("List")->AddComponent<CardList>();
    for (int i = 0; i < 3; ++i) list->pools.push_back(provider->GetObjectPool<Card>("CardA"));
    {
        // Two pools taken and let go again at once.
        auto brief = provider->GetObjectPool<Card>("CardA");
        auto other = provider->GetObjectPool<Card>("CardA");
        // Three pools held by the list plus the two in this block, even though all five share one
        // key: each call makes a new pool.
        EXPECT_EQ(providerObject->ChildCount(), 5);
    }
    host.RunFrames(1);
    EXPECT_EQ(providerObject->ChildCount(), 3) << "one container per pool still held";
    for (auto& pool : list->pools) {
        ASSERT_NE(pool->InstanceContainer(), nullptr);
        EXPECT_EQ(pool->InstanceContainer()->Parent(), providerObject.Get());
    }

    Engine::SceneManager::LoadSceneAsync("NextScene");
    ASSERT_TRUE(host.RunUntil([] { return Engine::GameObject::FindByName("NextRoot") != nullptr; }, 5));
    // The old scene takes the list with it, which drops the last references to its three pools, so
    // the count falls from 3 to 0.
    host.RunFrames(2);
    ASSERT_TRUE(providerObject) << "the provider survives the scene load";
    EXPECT_EQ(providerObject->ChildCount(), 0) << "the list went with its scene, and its pools' containers";
    Engine::GameObject::DestroyImmediate(providerObject.Get());
    Engine::Templates::Clear();
}

TEST_F(PoolsTest, StringKeysResolveConstantsByName) {
    BottomBarScreenKey home("HOME");
    EXPECT_EQ(home.GetString(), "HomeScreen");
    EXPECT_EQ(home.GetString(), "HomeScreen");
    EXPECT_EQ(home.LookupCount(), 1) << "cached after the first lookup";

    BottomBarScreenKey nothing("NOPE");
    EXPECT_EQ(nothing.GetString(), "");
    EXPECT_EQ(nothing.GetString(), "");
    // A failed lookup is not remembered: the second call fails and logs again.
    EXPECT_EQ(CountLines(Engine::LogLevel::Error, "Error with GetString"), 2) << "one line per failed call";

    // The base class has no constants to search, so even a name that BottomBarScreenKey resolves
    // gives an empty string here.
    StringKey plain("HOME");
    EXPECT_EQ(plain.GetString(), "");
    EXPECT_EQ(CountLines("not implemented"), 1);
}

}  // namespace
}  // namespace ViewsTest
