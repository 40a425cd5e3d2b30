// Looking components up by type: derived types count as their bases, results come in creation
// order of the objects, inactive objects only when asked, destroyed ones never.

#include <gtest/gtest.h>

#include "support/engine_test.h"

using namespace engine;
using testing_support::EngineTest;
using Names = std::vector<std::string>;

namespace {

struct Marker : Component {};
struct Part : Behaviour {};
struct Wheel : Part {};
struct SpareWheel : Wheel {};
// A second base, so a lookup by it must adjust the pointer.
struct Tagged {
  virtual ~Tagged() = default;
  int label = 7;
};
struct Horn : Part, Tagged {};

template <class T>
Names namesOf(bool includeInactive = false) {
  Names out;
  for (T* c : findObjectsOfType<T>(includeInactive)) out.push_back(dynamic_cast<Component*>(c)->name());
  return out;
}

class TypeLookupTest : public EngineTest {};

TEST_F(TypeLookupTest, DerivedTypesAreFoundUnderTheirBasesInCreationOrder) {
  auto& a = GameObject::create("a");
  a.addComponent<Wheel>();
  GameObject::create("b").addComponent<Part>();
  GameObject::create("c").addComponent<SpareWheel>();
  GameObject::create("d").addComponent<Horn>();
  EXPECT_EQ(namesOf<Part>(), (Names{"a", "b", "c", "d"}));
  EXPECT_EQ(namesOf<Wheel>(), (Names{"a", "c"}));
  EXPECT_EQ(namesOf<SpareWheel>(), (Names{"c"}));
  EXPECT_EQ(namesOf<Marker>(), Names{});

  // Added later to the oldest object: still listed with that object, after its older parts.
  a.addComponent<SpareWheel>();
  EXPECT_EQ(namesOf<Wheel>(), (Names{"a", "a", "c"}));
  EXPECT_EQ(findObjectsOfType<Wheel>()[1], a.getComponents<Wheel>()[1]);
  EXPECT_EQ(findObjectOfType<SpareWheel>(), a.getComponent<SpareWheel>());

  // The list of a type first looked up now is built from what exists, in the same order.
  GameObject::create("e").addComponent<Marker>();
  a.addComponent<Marker>();
  EXPECT_EQ(namesOf<Marker>(), (Names{"a", "e"}));

  Tagged* horn = findObjectOfType<Tagged>();
  ASSERT_NE(horn, nullptr);
  EXPECT_EQ(horn->label, 7);
  EXPECT_EQ(horn, static_cast<Tagged*>(GameObject::find("d")->getComponent<Horn>()));
}

TEST_F(TypeLookupTest, ActivityDisablingAndDestroyingShowAtOnce) {
  std::vector<GameObject*> objects;
  for (const char* name : {"a", "b", "c", "d"}) {
    objects.push_back(&GameObject::create(name));
    objects.back()->addComponent<Wheel>();
  }
  auto& child = GameObject::create("child", &objects[1]->transform());
  child.addComponent<Wheel>();
  EXPECT_EQ(namesOf<Part>(), (Names{"a", "b", "c", "d", "child"}));

  objects[1]->setActive(false); // the child goes with it
  objects[2]->getComponent<Wheel>()->setEnabled(false);
  EXPECT_EQ(namesOf<Part>(), (Names{"a", "c", "d"})) << "a disabled behaviour is still found";
  EXPECT_EQ(namesOf<Part>(true), (Names{"a", "b", "c", "d", "child"}));
  EXPECT_EQ(findObjectOfType<Wheel>(), objects[0]->getComponent<Wheel>());

  destroy(objects[0]);                              // pending until the end of the frame
  destroy(objects[3]->getComponent<Wheel>(), 0.0f); // the component only
  EXPECT_EQ(namesOf<Part>(true), (Names{"b", "c", "d", "child"})) << "a component goes at the end of the frame";
  EXPECT_EQ(findObjectOfType<Wheel>(), objects[2]->getComponent<Wheel>());
  frames(1);
  EXPECT_EQ(namesOf<Part>(true), (Names{"b", "c", "child"}));
  objects[1]->setActive(true);
  EXPECT_EQ(namesOf<Wheel>(), (Names{"b", "c", "child"}));
  GameObject::create("new").addComponent<SpareWheel>();
  EXPECT_EQ(namesOf<Wheel>(), (Names{"b", "c", "child", "new"}));
}

// What a concrete type is gets learnt once per pair of types: the answers must not leak from
// one concrete type to another.
TEST_F(TypeLookupTest, ComponentsOnAnObjectAreFoundByEveryTypeTheyAre) {
  auto& plain = GameObject::create("plain");
  Wheel& wheel = plain.addComponent<Wheel>();
  auto& spare = GameObject::create("spare");
  SpareWheel& spareWheel = spare.addComponent<SpareWheel>();
  Horn& horn = spare.addComponent<Horn>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(plain.getComponent<SpareWheel>(), nullptr);
    EXPECT_EQ(plain.getComponent<Part>(), &wheel);
    EXPECT_EQ(spare.getComponent<Wheel>(), &spareWheel);
    EXPECT_EQ(spare.getComponent<Tagged>(), static_cast<Tagged*>(&horn));
    EXPECT_EQ(spare.getComponents<Part>(), (std::vector<Part*>{&spareWheel, &horn}));
    EXPECT_EQ(plain.getComponent<Marker>(), nullptr);
  }
}

TEST_F(TypeLookupTest, ObjectsOfAnUnloadedSceneAreGone) {
  SceneManager::registerScene(1, "One", [] { GameObject::create("one").addComponent<Wheel>(); });
  SceneManager::registerScene(2, "Two", [] { GameObject::create("two").addComponent<Wheel>(); });
  SceneManager::loadScene(1);
  frames(1);
  EXPECT_EQ(namesOf<Wheel>(), (Names{"one"}));
  SceneManager::loadScene(2);
  frames(2);
  EXPECT_EQ(namesOf<Wheel>(true), (Names{"two"}));
}

} // namespace
