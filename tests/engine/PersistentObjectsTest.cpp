/*
 * Checks that an object kept from within its own Awake takes its child along: the child still gets
 * its Awake, and it is found and updated after a scene change.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

using namespace engine;

namespace {

// Leaves the scene while that scene is still waking its objects, which is the moment under test.
struct Keeper : Behaviour {
    ENGINE_COMPONENT(Keeper)
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};

struct Child : Behaviour {
    ENGINE_COMPONENT(Child)
    bool awake = false;
    int updates = 0;
    void Awake() override { awake = true; }
    void Update() override { ++updates; }
};

}  // namespace

TEST(PersistentObjectsTest, ChildrenOfAnObjectKeptInAwakeStillWakeAndSurviveSceneChanges) {
    Engine e({{"First",
               [](Scene&) {
                   GameObject* root = GameObject::Create("Root");
                   root->AddComponent<Keeper>();
                   GameObject::Create("Leaf", root->transform())->AddComponent<Child>();
               }},
              {"Second", nullptr}});
    e.Boot(0);
    GameObject* leaf = GameObject::Find("Root/Leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(leaf->GetComponent<Child>()->awake);
    SceneManager::LoadScene(1);
    // Three frames leave room for the load, so at least two updates of the child must follow.
    e.StepFrames(3);
    leaf = GameObject::Find("Root/Leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_GE(leaf->GetComponent<Child>()->updates, 2);
}
