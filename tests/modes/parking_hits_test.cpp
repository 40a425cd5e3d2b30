// Counting the obstacles the vehicle touches in a parking level, the hit markers, the failure
// after the last chance, and the vehicle's collision reporter that feeds the count.

#include <map>
#include <string>
#include <vector>

#include "driving/hit_detect.h"
#include "parking_fixture.h"
#include "platform/tween.h"

namespace {

using parking_testing::ParkingTest;

// Follows a hit from the vehicle's collision reporter to the parking manager's count, its text and
// the failure of the level. Most tests call the manager's GotHit() directly with a made-up
// collision, so they depend on neither physics nor the reporter's rest period; the last two go
// through the reporter. Chances shown are the allowed hits less the counted ones, and using up the
// last one schedules the failure a second later.
class ParkingHitsTest : public ParkingTest {};

TEST_F(ParkingHitsTest, StartingALevelShowsAllItsChancesAndClosesTheUnusedHud) {
  engine::GameObject& minimapButton = engine::GameObject::create("MinimapButton");
  ParkingLevelManager& m = parkingLevel(ModeType::HardParking, 4);
  EXPECT_TRUE(m.isParkingMode);
  EXPECT_TRUE(m.chancesGO->activeSelf());
  EXPECT_EQ(m.chancesText->text, "4/4");
  // A second start closes what the list names.
  m.toCloseOnParking = {minimapButton};
  // The level has already started once in parkingLevel(), when the list was still empty, so the
  // button is closed only by this call.
  m.InititateMode();
  EXPECT_FALSE(minimapButton.activeSelf());
}

// Each step touches an obstacle (by name) and reads the chances; the level allows 3 hits.
TEST_F(ParkingHitsTest, EachObstacleUsesOneChanceAndTheLastFailsTheLevelASecondLater) {
  ParkingLevelManager& m = parkingLevel(ModeType::HardParking, 3);
  std::map<std::string, engine::Collider*> things;
  for (const char* n : {"Wall", "Cone", "ParkedCar"}) things[n] = &obstacle(n);
  struct Step {
    const char* touched;
    const char* shown;
  };
  // The second touch of the wall leaves 2/3 standing, since an obstacle counts once; the cone and
  // the parked car then bring it to 1/3 and 0/3.
  const Step steps[] = {{"Wall", "2/3"}, {"Wall", "2/3"}, {"Cone", "1/3"}, {"ParkedCar", "0/3"}};
  for (const Step& s : steps) {
    m.GotHit(touching(*things[s.touched]));
    EXPECT_EQ(m.chancesText->text, s.shown) << "after touching " << s.touched;
    // This holds after the last step too: at 0/3 the failure is only scheduled.
    EXPECT_FALSE(gameOver()) << "after touching " << s.touched;
  }
  seconds(0.9);
  EXPECT_FALSE(gameOver());
  seconds(0.2);
  EXPECT_TRUE(gameOver());
}

TEST_F(ParkingHitsTest, FurtherObstaclesInTheLastSecondStillCountBelowZero) {
  ParkingLevelManager& m = parkingLevel(ModeType::EasyParking, 1);
  m.GotHit(touching(obstacle("Barrier")));
  m.GotHit(touching(obstacle("Kerb")));
  // One allowed hit less two counted gives -1; the text is not held at zero.
  EXPECT_EQ(m.chancesText->text, "-1/1");
  seconds(1.1);
  EXPECT_TRUE(gameOver());
}

TEST_F(ParkingHitsTest, AFailureAlreadyScheduledHappensEvenIfTheVehicleParksInThatSecond) {
  ParkingLevelManager& m = parkingLevel(ModeType::HardParking, 1);
  m.GotHit(touching(obstacle("Barrier")));
  // The flag stops later hits from counting but does not call off a failure already under way.
  m.waitingForLevelComplete = true; // the spot reports the vehicle parked
  seconds(1.1);
  EXPECT_TRUE(gameOver());
}

// Hits that never count: before the level starts, of ignored colliders, after parking.
TEST_F(ParkingHitsTest, HitsThatDoNotCount) {
  struct Case {
    const char* name;
    bool started;
    bool ignoreIt;
    bool parked;
  };
  const Case cases[] = {
      {"before the start", false, false, false},
      {"an ignored collider", true, true, false},
      {"after parking", true, false, true},
  };
  for (const Case& c : cases) {
    // Each case has its own manager, so no count or remembered collider carries over from the case
    // before.
    engine::GameObject& host = engine::GameObject::create(std::string("Manager ") + c.name);
    auto& m = host.addComponent<ParkingLevelManager>();
    // No level feeds this manager, so its allowance is set by hand.
    m.totalHits = 2;
    if (c.started) m.InititateMode();
    engine::Collider& wall = obstacle(std::string("Wall ") + c.name);
    if (c.ignoreIt) m.toIgnore.emplace_back(&wall);
    m.waitingForLevelComplete = c.parked;
    m.GotHit(touching(wall));
    EXPECT_EQ(m.hitsCount, 0) << c.name;
    // A refused hit must not be remembered either, or the same obstacle could not count later.
    EXPECT_TRUE(m.hitCols.empty()) << c.name;
  }
}

TEST_F(ParkingHitsTest, ADrawnObstacleTakesTheHitMaterialAndGetsAMarkerThatTurnsToTheCamera) {
  ParkingLevelManager& m = parkingLevel(ModeType::HardParking, 3);
  m.onHitMaterial = platform::Materials::create("HitRed", {1, 0, 0, 1});
  // The marker is made from a template that builds an empty object, enough to check its place,
  // facing and scale.
  m.collisionObject = engine::makeTemplate(
      "HitMarker", []() -> engine::GameObject& { return engine::GameObject::create("HitMarker"); });
  engine::GameObject& camObject = engine::GameObject::create("Main Camera");
  camObject.transform().setPosition({0, 8, -20});
  m.mainCamera = camObject.addComponent<engine::Camera>();
  auto raised = std::make_shared<GameEvent>("hit");
  m.onHitObjectEvent = raised;
  struct Listener : GameEventListener {
    int heard = 0;
    void OnEventRaised() override { ++heard; }
  } listener;
  raised->RegisterListener(&listener);

  engine::Collider& drawn = obstacle("Cone", true);
  engine::Collider& bare = obstacle("InvisibleWall", false, {5, 0, 10});
  // An undrawn obstacle still costs a chance and raises the event; it only gets no marker.
  m.GotHit(touching(bare));
  EXPECT_EQ(m.hitsCount, 1);
  EXPECT_TRUE(m.hitMarkers().empty()) << "no marker without a mesh renderer";
  m.GotHit(touching(drawn, {0.2f, 0.4f, 9.5f}));
  EXPECT_EQ(m.hitsCount, 2);
  EXPECT_EQ(listener.heard, 2);
  EXPECT_EQ(drawn.gameObject().getComponent<platform::MeshRenderer>()->material(), m.onHitMaterial);
  ASSERT_EQ(m.hitMarkers().size(), 1u);
  engine::Transform& marker = m.hitMarkers()[0]->transform();
  // The marker stands above the contact point, whose height is 0.4, and not above the obstacle's
  // centre.
  EXPECT_NEAR(marker.position().y, 0.4f + ParkingLevelManager::kMarkerRise, 1e-4);
  seconds(1.05);
  const engine::Vec3 toCamera = glm::normalize(camObject.transform().position() - marker.position());
  EXPECT_GT(glm::dot(marker.forward(), toCamera), 0.999f);
  // The shake follows after two seconds and settles the scale back.
  const engine::Vec3 scale = marker.localScale();
  seconds(2.5);
  EXPECT_GT(glm::length(marker.localScale() - scale), 1e-3f);
  seconds(2.0);
  EXPECT_NEAR(glm::length(marker.localScale() - scale), 0.0f, 1e-3f);
  // The listener is a local object while the manager shares the event, so it must be taken off
  // before it goes out of scope.
  raised->UnregisterListener(&listener);
}

// The collision reporter on the vehicle: what reaches the parking count, by mode and tag.
TEST_F(ParkingHitsTest, TheCollisionReporterFeedsTheCountOnlyInParkingModes) {
  struct Case {
    ModeType mode;
    const char* tag;
    int counted;
  };
  const Case cases[] = {
      {ModeType::EasyParking, "Untagged", 1}, {ModeType::HardParking, "Untagged", 1},
      {ModeType::HardParking, "Ground", 0},   {ModeType::HardParking, "Luggage", 0},
      {ModeType::Career, "Untagged", 0},      {ModeType::StuntMode, "Untagged", 0},
  };
  for (const Case& c : cases) {
    // Each case gets a new level, manager and reporter. A reporter kept from the case before would
    // still be resting and would report nothing, whatever the mode or tag.
    ParkingLevelManager& m = parkingLevel(c.mode, 3);
    m.InititateMode(); // counting is on whatever the mode: the reporter decides
    auto& reporter = engine::GameObject::create("Car").addComponent<hitDetect>();
    reporter.GamecontrollerScript = *flow;
    reporter.parkingLevelManager = m;
    engine::Collider& thing = obstacle("Thing");
    thing.gameObject().setTag(c.tag);
    reporter.onCollisionEnter(touching(thing));
    EXPECT_EQ(m.hitsCount, c.counted) << static_cast<int>(c.mode) << " " << c.tag;
  }
}

// The rest applies to the reporter and not to the obstacle: B is a different object and is still
// dropped because it follows A at once. C, after 1.05 seconds, brings the count to 2.
TEST_F(ParkingHitsTest, TheReporterRestsASecondAfterAReport) {
  ParkingLevelManager& m = parkingLevel(ModeType::HardParking, 5);
  auto& reporter = engine::GameObject::create("Car").addComponent<hitDetect>();
  reporter.GamecontrollerScript = *flow;
  reporter.parkingLevelManager = m;
  reporter.onCollisionEnter(touching(obstacle("A")));
  reporter.onCollisionEnter(touching(obstacle("B")));
  EXPECT_EQ(m.hitsCount, 1);
  seconds(1.05);
  reporter.onCollisionEnter(touching(obstacle("C")));
  EXPECT_EQ(m.hitsCount, 2);
  reporter.dontDetect = true;
  // This wait ends the rest begun by C, so only dontDetect can be what keeps D out.
  seconds(1.05);
  reporter.onCollisionEnter(touching(obstacle("D")));
  EXPECT_EQ(m.hitsCount, 2);
}

} // namespace
