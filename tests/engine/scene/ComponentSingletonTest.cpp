/*
 * Checks how ComponentSingleton registers, finds or creates its one instance per type. Instance()
 * returns the live component or makes an object named after the type, while adding a second
 * component destroys that newcomer and keeps its object. The registration is static, so it has to
 * cope with instances being destroyed and with a new scene in each test.
 */
#include "engine/scene/ComponentSingleton.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"

using namespace Engine;

class Lonely : public ComponentSingleton<Lonely> {};

namespace TAVU::Visual {
class Spotlight : public ComponentSingleton<Spotlight> {};
}  // namespace TAVU::Visual

TEST(ComponentSingletonTest, RegistersOnCreationAndFindsOrMakesOne) {
    Scene scene;
    EXPECT_EQ(scene.FindObjectOfType<Lonely>(), nullptr);
    Lonely* made = Lonely::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "Lonely");
    EXPECT_EQ(Lonely::Instance(), made);
    // Namespaces stay in the object's name, with dots in place of the double colons.
    EXPECT_EQ(TAVU::Visual::Spotlight::Instance()->GetGameObject().Name(), "TAVU.Visual.Spotlight");

    GameObject& authored = scene.CreateObject("Authored");
    scene.Destroy(made);
    scene.Frame(0);
    Lonely* placed = authored.AddComponent<Lonely>();
    EXPECT_EQ(Lonely::Instance(), placed);
}

TEST(ComponentSingletonTest, ASecondInstanceDestroysOnlyItsComponent) {
    Scene scene;
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    Lonely* first = a.AddComponent<Lonely>();
    Lonely* second = b.AddComponent<Lonely>();
    // A Ref reads as empty once its target is destroyed, which the raw pointer cannot show.
    Ref<Lonely> secondRef = second;
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(b.IsDestroyed());
    // Its destruction clears the registration; the survivor is found again.
    scene.Frame(0);
    EXPECT_EQ(Lonely::Instance(), first);
    // With the registration cleared, Instance() has to search the scene, and must find the
    // survivor instead of making another.
    Lonely::SetInstance(nullptr);
    EXPECT_EQ(Lonely::Instance(), first);
}

TEST(ComponentSingletonTest, ADestroyedInstanceReadsAsNone) {
    Scene scene;
    Lonely* one = scene.CreateObject("x").AddComponent<Lonely>();
    scene.Destroy(&one->GetGameObject());
    // No frame has run since Destroy, so a destroyed instance must be passed over at once.
    Lonely* again = Lonely::Instance();
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again, one);
    scene.Frame(0);
}
