// The horn button's random horn, the town's pedestrians (knocked down by a fast vehicle only,
// animated by the volumes they walk through) and the citizen chosen at random.

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "route/bus_random_horn.h"
#include "route/civilian_controller.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The horn with its two buttons and two clips. No audio source is assigned, so the component has
// to provide its own.
class HornTest : public testing_support::EngineTest {
protected:
  HornTest() {
    auto& g = GameObject::create("HornButton");
    horn = &g.addComponent<BusRandomHorn>();
    horn->HornOnButton = &GameObject::create("HornOn");
    horn->HornOffButton = &GameObject::create("HornOff");
    // The wrong state on purpose: the first frame must correct it, which the press test checks
    // before it does anything else.
    horn->HornOffButton->setActive(true);
    for (const char* n : {"HornA", "HornB"}) {
      // Each clip holds kSampleRate samples, so it does not run out during the few frames the
      // tests run.
      clips.push_back(
          std::make_shared<platform::AudioClip>(n, std::vector<float>(platform::AudioClip::kSampleRate, 0.1f)));
      horn->hornClips.push_back(clips.back());
    }
    frames(1);
  }
  BusRandomHorn* horn = nullptr;
  std::vector<platform::AudioClipRef> clips;
};

TEST_F(HornTest, APressPlaysOneOfTheClipsAndSwapsTheButtonsUntilTheSoundEnds) {
  EXPECT_TRUE(horn->HornOnButton->activeSelf());
  EXPECT_FALSE(horn->HornOffButton->activeSelf());
  horn->playRandomHorn();
  ASSERT_TRUE(horn->myAudioSource);
  EXPECT_TRUE(horn->myAudioSource->isPlaying());
  // The choice is random, so either clip is right; a test that named one would fail now and then.
  EXPECT_TRUE(horn->myAudioSource->clip == clips[0] || horn->myAudioSource->clip == clips[1]);
  EXPECT_FALSE(horn->HornOnButton->activeSelf());
  EXPECT_TRUE(horn->HornOffButton->activeSelf());
  // While this flag is set, the horn checks each frame whether its sound has ended.
  EXPECT_TRUE(horn->updateChecked);
  frames(2);
  EXPECT_TRUE(horn->updateChecked); // still sounding
  horn->myAudioSource->stop();      // the clip ran out
  // The horn is not told that the source stopped; it finds out in its own frame check, so the
  // buttons swap back only after a frame.
  frames(1);
  EXPECT_FALSE(horn->updateChecked);
  EXPECT_TRUE(horn->HornOnButton->activeSelf());
  EXPECT_FALSE(horn->HornOffButton->activeSelf());
}

TEST_F(HornTest, StopHornSilencesItAtOnce) {
  horn->playRandomHorn();
  // Unlike a clip that runs out, this call restores flag and buttons itself, so no frame is run
  // before the checks.
  horn->stopHorn();
  EXPECT_FALSE(horn->myAudioSource->isPlaying());
  EXPECT_FALSE(horn->updateChecked);
  EXPECT_TRUE(horn->HornOnButton->activeSelf());
}

// The pedestrian sits two levels below its root, and the root is what must vanish after a
// knock-down. The vehicle waits to one side and its hits are delivered by hand.
class PedestrianTest : public testing_support::EngineTest {
protected:
  PedestrianTest() {
    // Root with its path and follower, a holder, and the pedestrian with its animator.
    root = &GameObject::create("PedestrianRoot");
    auto& path = root->addComponent<platform::WaypointPath>();
    // The waypoints are 40 units apart. At 2.5 units a second, the longest test here covers about
    // 8, so the end of the path plays no part.
    for (float z : {0.0f, 40.0f}) {
      auto& w = GameObject::create("W", &root->transform());
      w.transform().setPosition({0, 0, z});
      path.waypoints.emplace_back(&w.transform());
    }
    auto& holder = GameObject::create("Holder", &root->transform());
    auto& person = GameObject::create("Person", &holder.transform());
    follower = &person.addComponent<platform::WaypointFollower>();
    follower->setPath(&path);
    // The walking speed, which running doubles and the StopRun volume must bring back.
    follower->speed = 2.5f;
    person.addComponent<engine::BoxCollider>();
    anim = &person.addComponent<platform::Animator>();
    anim->addState("Walk");
    anim->addState("Die");
    anim->addTransition({"", "Die", "Die"});
    civilian = &person.addComponent<CivilianController>();
    vehicle = &engine::buildVehicle(engine::vehicleDefinition(engine::VehicleKind::Bus));
    // Far enough from the path that the bus does not touch the pedestrian by itself.
    vehicle->transform().setPosition({30, 0, 0});
    frames(1);
  }
  // The collision record is given only the object that was hit, so the speed must be read from the
  // vehicle's rigidbody. That is why the velocity is set before the handler is called.
  void hitAt(float speed) {
    vehicle->getComponent<engine::VehiclePhysics>()->rigidbody()->setVelocity({0, 0, speed});
    engine::Collision c;
    // The collider hit is on a child of the vehicle, as the bus body carries it.
    engine::Transform* body = vehicle->transform().childCount() > 0 ? vehicle->transform().child(0) : nullptr;
    // The handler has to find the vehicle from one of its children; a vehicle without children is
    // passed itself.
    c.gameObject = body ? &body->gameObject() : vehicle;
    civilian->onCollisionEnter(c);
  }
  GameObject* root = nullptr;
  GameObject* vehicle = nullptr;
  platform::WaypointFollower* follower = nullptr;
  platform::Animator* anim = nullptr;
  CivilianController* civilian = nullptr;
};

// The vehicle's speed along z and whether the pedestrian should fall.
struct HitCase {
  float speed;
  bool knockedDown;
};

class PedestrianHitTest : public PedestrianTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PedestrianHitTest, OnlyAVehicleFasterThanTheLimitKnocksAPedestrianDown) {
  // The Ref turns false once the root is destroyed, which the raw pointer could not tell.
  engine::Ref<GameObject> alive(root);
  hitAt(GetParam().speed);
  // Walking stops within the collision call, before any frame runs.
  EXPECT_EQ(follower->enabled(), !GetParam().knockedDown);
  // Right after the hit the trigger may still be waiting or the animator may already have used it,
  // so either counts.
  EXPECT_EQ(anim->isTriggerSet("Die") || anim->isInState("Die"), GetParam().knockedDown);
  // The two waits, 2.9 s and 0.3 s, bracket the removal at three seconds: the body is still there
  // before it and gone by 3.2 s.
  seconds(2.9);
  EXPECT_TRUE(alive);
  seconds(0.3);
  EXPECT_EQ(static_cast<bool>(alive), !GetParam().knockedDown);
}

// The limit itself belongs to the harmless side: 3.5 leaves the pedestrian walking and 3.6 knocks
// it down.
INSTANTIATE_TEST_SUITE_P(Cases, PedestrianHitTest,
                         ::testing::Values(HitCase{3.5f, false}, HitCase{3.0f, false}, HitCase{3.6f, true},
                                           HitCase{12.0f, true}));

TEST_F(PedestrianTest, RunAndStopRunVolumesChangeTheStride) {
  auto& volume = GameObject::create("Volume");
  auto& c = volume.addComponent<engine::BoxCollider>();
  // The volume's tag selects the reaction, so one collider can play all three volumes in turn.
  volume.setTag("Run");
  civilian->onTriggerEnter(c);
  EXPECT_TRUE(anim->getBool("Run"));
  // Twice the walking speed of 2.5.
  EXPECT_FLOAT_EQ(follower->speed, 5.0f);
  volume.setTag("StopRun");
  civilian->onTriggerEnter(c);
  EXPECT_FALSE(anim->getBool("Run"));
  // Must return to exactly 2.5; a StopRun that failed to undo the doubling would leave 5.
  EXPECT_FLOAT_EQ(follower->speed, 2.5f);
  volume.setTag("Yawn");
  civilian->onTriggerEnter(c);
  // This tag sets an animator trigger of the same name instead of the Run flag.
  EXPECT_TRUE(anim->isTriggerSet("Yawn"));
}

class CitizenSelectorTest : public testing_support::EngineTest {};

TEST_F(CitizenSelectorTest, ShowsExactlyOneCitizenAndHandsItOver) {
  auto& g = GameObject::create("Citizens");
  auto& selector = g.addComponent<CitizenSelector>();
  // All four are left as created, so the selector itself has to hide the other three.
  for (int i = 0; i < 4; ++i) selector.citizens.emplace_back(&GameObject::create("Citizen" + std::to_string(i)));
  engine::Transform* given = nullptr;
  // Set before the first frame, because the choice is made and handed over during that frame.
  selector.citizenReferenceToGiveTo = [&](engine::Transform& t) { given = &t; };
  frames(1);
  // The pick is random, so the test counts the visible citizens instead of expecting a certain
  // one.
  int shown = 0;
  for (const auto& c : selector.citizens) shown += c->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(selector.chosen);
  EXPECT_TRUE(selector.chosen->activeSelf());
  // given stays null if the callback is not called, so this also proves that the hand-over took
  // place.
  EXPECT_EQ(given, &selector.chosen->transform());
}

} // namespace
