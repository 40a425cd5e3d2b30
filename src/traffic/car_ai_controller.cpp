#include "traffic/car_ai_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/level.h"
#include "core/ui_manager.h"
#include "traffic/traffic_layers.h"
#include "traffic/traffic_sensing.h"

using engine::Vec3;

namespace {

constexpr float kForwardRayLength = 60.0f;
constexpr float kSideRayLength = 20.0f;
constexpr float kRayHeight = 1.0f;
constexpr float kRayShift = 1.4f;
constexpr float kLeftBehindSqr = 40000.0f; // 200 m
constexpr float kOvertakeSpeedKmh = 100.0f;
// The strip in front of the body a car keeps clear of other cars' bodies (metres).
constexpr float kKeepClearReach = 4.0f;
constexpr float kKeepClearMargin = 0.4f;

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The level being played decides whether the career's cars cruise at highway speeds.
bool playingHighwayLevel() {
  for (Level* level : engine::findObjectsOfType<Level>(true))
    if (level->currentLevel) return level->isHighway;
  return false;
}

} // namespace

void CarAiController::awake() {
  refSplineScrpt = getComponent<platform::PathWalker>();
  if (!player)
    if (engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle()) player = &v->gameObject();
  if (player) carRef = player->getComponent<engine::VehiclePhysics>();
  if (!bodyCollider)
    for (engine::BoxCollider* box : gameObject().getComponents<engine::BoxCollider>())
      if (!box->isTrigger()) {
        bodyCollider = box;
        break;
      }
  if (!engineSound) engineSound = getComponent<platform::AudioSource>();
  inGameplayScene_ = isGameplayScene(engine::SceneManager::activeScene().buildIndex);
}

void CarAiController::onEnable() {
  const Vec3 center = bodyCollider ? bodyCollider->center() : Vec3(0, 0.8f, 0);
  const Vec3 half = bodyCollider ? bodyCollider->size() * 0.5f : Vec3(0.9f, 0.75f, 2.2f);
  if (sensingId_ < 0) sensingId_ = traffic::TrafficSensing::get().add(*this, center, half);
}

void CarAiController::onDisable() {
  if (sensingId_ >= 0) traffic::TrafficSensing::get().remove(sensingId_);
  sensingId_ = -1;
}

void CarAiController::start() {
  if (player && !carRef) carRef = player->getComponent<engine::VehiclePhysics>();
  // A traffic controller sets the path before the car's first frame: the car sets off then.
  if (refSplineScrpt && refSplineScrpt->path && !refSplineScrpt->moving() && !refSplineScrpt->paused())
    refSplineScrpt->startMoving();
  invoke("enableChecking", 1.0f, [this] { enableChecking(); });
  setRandomSpeedonStart();
}

void CarAiController::setRandomSpeedonStart() {
  if (!inGameplayScene_)
    mySpeedSetAtStart = engine::Random::range(15, 25);
  else if (playingHighwayLevel())
    mySpeedSetAtStart = engine::Random::range(25, 45);
  else
    mySpeedSetAtStart = engine::Random::range(12, 22);
  if (refSplineScrpt) refSplineScrpt->speed = static_cast<float>(mySpeedSetAtStart);
}

void CarAiController::enableChecking() { startChecking = true; }
void CarAiController::disableChecking() { startChecking = false; }

void CarAiController::update() {
  if (sensingId_ >= 0) traffic::TrafficSensing::get().move(sensingId_);
  if (!player || !carRef) {
    // A car made before the player's vehicle (or after it was replaced) takes it once there.
    engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
    if (!v) return;
    player = &v->gameObject();
    carRef = v;
  }
  if (!inGameplayScene_) {
    const Vec3 fromPlayer = transform().position() - player->transform().position();
    const float along = glm::dot(fromPlayer, player->transform().forward());
    if (along < 0.0f && engine::sqrMagnitude(fromPlayer) > kLeftBehindSqr) {
      engine::destroy(&gameObject());
      return;
    }
  }
  sense(engine::Time::deltaTime());
}

void CarAiController::sense(float dt) {
  if (!player || !carRef || !refSplineScrpt) return;
  if (startChecking) senseForward(dt);
  if (startCheckingLeft) senseSide(true);
  if (startCheckingRight) senseSide(false);
}

void CarAiController::senseForward(float dt) {
  platform::PathWalker& walker = *refSplineScrpt;
  const engine::Transform& t = transform();
  const Vec3 origin = t.position() + Vec3(0, kRayHeight, 0);
  // The side rays sit to either side of the car's own axis: shifted along the world's X they
  // would run along the car's line on the east-west roads and miss a car half across its lane.
  // In a turn the rays look where the car is going (its next waypoint), not where its nose
  // points for the moment: that would be at the cars waiting across the junction.
  // A car that stopped in a corner still points its nose part way round (the walker turns it
  // at a bounded rate): its rays then follow the stretch of path it is on, never the nose, or
  // they would look across the junction at cars that wait for it in turn.
  Vec3 ahead = t.forward();
  if (walker.moving() || walker.paused()) {
    const int next = walker.currentWaypoint();
    Vec3 toNext = walker.waypointPosition(next) - t.position();
    toNext.y = 0.0f;
    if (engine::magnitude(toNext) > 1.0f && glm::dot(engine::normalizedOrZero(toNext), ahead) > 0.3f) {
      ahead = engine::normalizedOrZero(toNext);
    } else if (next > 0 && next < walker.waypointCount()) {
      Vec3 stretch = walker.waypointPosition(next) - walker.waypointPosition(next - 1);
      stretch.y = 0.0f;
      if (engine::magnitude(stretch) > 0.1f) ahead = engine::normalizedOrZero(stretch);
    }
  }
  const Vec3 side = Vec3(ahead.z, 0.0f, -ahead.x) * kRayShift;
  const Vec3 origins[3] = {origin, origin - side, origin + side};
  static const unsigned mask =
      engine::LayerMask::bit(traffic::kPlayerVehicleLayer) | engine::LayerMask::bit(traffic::kTrafficCarLayer);
  traffic::TrafficSensing& sensing = traffic::TrafficSensing::get();
  const auto hit = sensing.raycastFirst(origins, ahead, kForwardRayLength, mask, &gameObject());
  const bool aiCarHit = hit && hit->object->compareTag(kTag);
  const float d = hit ? engine::distance(t.position(), hit->object->transform().position()) : 0.0f;
  // Closer than 10 m behind a car that goes first the car stops whatever its strip holds.
  const bool stopsForHit = aiCarHit && d < 10.0f && (!hit->car || goesFirst(*hit->car) != this) &&
                           inItsWay(hit->object->transform().position());
  if (!stopsForHit && !isCollided && keepsClear(sensing)) return;
  const float cruise = static_cast<float>(mySpeedSetAtStart);
  if (!hit) {
    if (isCollided) return;
    walker.resume();
    walker.speed = lerp(walker.speed, cruise, 0.5f * dt);
    setMuted(true);
    if (dimmerEnabled) stopDimmer();
    return;
  }
  const engine::GameObject& other = *hit->object;
  if (aiCarHit) {
    if (stopsForHit) {
      walker.pause(0);
    } else if (d <= 25.0f) {
      walker.speed = lerp(walker.speed, 2.0f, 0.5f * dt);
    } else {
      walker.resume();
      walker.speed = lerp(walker.speed, cruise, 0.5f * dt);
    }
    return;
  }
  if (!other.compareTag("Player")) return;
  float speed = walker.speed;
  if (d <= 20.0f) {
    const float playerSpeed = carRef->speedKmh();
    if (inGameplayScene_ && d > 12.0f && d < 18.0f) {
      speed = lerp(speed, 0.0f, 2.0f * dt);
    } else if (inGameplayScene_ && d <= 12.0f) {
      // Closest of all the car also stands still until the player moves on.
      speed = lerp(speed, 0.0f, 1.0f * dt);
      if (d <= 10.0f) walker.pause(0);
    } else if (!inGameplayScene_ && d < 15.0f && playerSpeed < 40.0f) {
      speed = lerp(speed, 0.0f, 1.5f * dt);
    } else {
      // Follow at half the player's speed, never faster than now, never below 4.
      const float target = std::max(4.0f, std::min(playerSpeed * 0.5f, speed));
      speed = lerp(speed, target, 3.0f * dt);
    }
  } else {
    walker.resume();
    speed = lerp(speed, cruise, 0.5f * dt);
  }
  walker.speed = speed;
  if (isCollided) return;
  setMuted(inGameplayScene_);
  if (!dimmerEnabled) startDimmer();
}

// The rays look along the lane; a car that merges into it from the side, or that joins it
// beside a car already in it, can have that car in front of its nose unseen. It waits while a
// car's body is in the strip in front of its own; of two cars in each other's strips the one
// further on goes first (the nearer one to the point where their ways meet), so they never
// wait for each other.
// Of two cars close ahead of one another the one further on goes first: measured along the
// other's heading it lies further ahead than the other does along its own. A car right behind
// another is never further on; two cars crossing inside a junction agree on one of them, so
// they do not pause for each other in a ring.
const CarAiController* CarAiController::goesFirst(const CarAiController& other) const {
  const Vec3 mine = transform().position(), theirs = other.transform().position();
  const float theirsAlongMine = glm::dot(theirs - mine, transform().forward());
  const float mineAlongTheirs = glm::dot(mine - theirs, other.transform().forward());
  if (theirsAlongMine != mineAlongTheirs) return theirsAlongMine > mineAlongTheirs ? &other : this;
  return &other < this ? &other : this;
}

// Whether a car at `p` stands on the next stretch of this car's path. In a corner the rays
// sweep across the junction and meet cars that wait at their own stop lines, clear of the
// turn: stopping for those would make a ring of cars that each wait for the next.
bool CarAiController::inItsWay(const Vec3& p) const {
  const platform::PathWalker& walker = *refSplineScrpt;
  if ((!walker.moving() && !walker.paused()) || walker.currentWaypoint() >= walker.waypointCount()) return true;
  constexpr float kLookAlong = 15.0f; // metres of path ahead
  constexpr float kInTheWay = 3.3f;   // a car's reach across plus half this car's width
  const Vec3 q(p.x, 0.0f, p.z);
  Vec3 a = transform().position();
  a.y = 0.0f;
  float walked = 0.0f;
  for (int i = walker.currentWaypoint(); i < walker.waypointCount() && walked < kLookAlong; ++i) {
    Vec3 b = walker.waypointPosition(i);
    b.y = 0.0f;
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float u = len2 > 1e-6f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (engine::magnitude(q - (a + ab * u)) < kInTheWay) return true;
    walked += std::sqrt(len2);
    a = b;
  }
  return false;
}

bool CarAiController::keepsClear(traffic::TrafficSensing& sensing) {
  platform::PathWalker& walker = *refSplineScrpt;
  const auto other = sensing.carInFront(sensingId_, kKeepClearReach, kKeepClearMargin);
  const bool yields =
      other && (!other->mutual || goesFirst(*other->car) != this) && inItsWay(other->car->transform().position());
  if (yields) {
    walker.pause(0);
    keptClear_ = true;
    return true;
  }
  if (keptClear_) {
    keptClear_ = false;
    walker.resume();
  }
  return false;
}

void CarAiController::senseSide(bool left) {
  const engine::Transform& t = transform();
  const Vec3 dir = left ? -t.right() : t.right();
  const auto hit = traffic::TrafficSensing::get().raycast(
      t.position(), dir, kSideRayLength, engine::LayerMask::bit(traffic::kTrafficCarLayer), &gameObject());
  if (!hit || !hit->object->compareTag(kTag)) return;
  if (engine::distance(t.position(), hit->object->transform().position()) < kSideRayLength)
    refSplineScrpt->pause(0);
  else
    refSplineScrpt->resume();
}

// A muted hum is also stopped, so the mixer does not run a silent loop for every car; it
// starts again when the car is heard.
void CarAiController::setMuted(bool muted) {
  if (!engineSound) return;
  engineSound->mute = muted;
  if (muted) {
    if (engineSound->isPlaying()) engineSound->stop();
  } else if (!engineSound->isPlaying()) {
    engineSound->play();
  }
}

// ---- lights ----

void CarAiController::restartStored(engine::RoutineHandle& handle, engine::Routine (CarAiController::*make)()) {
  if (handle && !handle.done()) {
    stopRoutine(handle);
    handle = startRoutine(handle); // carries on where it stood
  } else {
    handle = startRoutine((this->*make)());
  }
}

void CarAiController::setIndicatorLights(bool on) {
  if (!IndicatorLightsparent) return;
  const engine::Transform& p = IndicatorLightsparent->transform();
  for (int i = 0; i < std::min(2, p.childCount()); ++i) p.child(i)->gameObject().setActive(on);
}

namespace {
void toggleChild(const engine::Ref<engine::GameObject>& parent, int index) {
  if (!parent || parent->transform().childCount() <= index) return;
  engine::GameObject& g = parent->transform().child(index)->gameObject();
  g.setActive(!g.activeSelf());
}
} // namespace

engine::Routine CarAiController::blinkingLeftIndictors() {
  for (;;) {
    toggleChild(IndicatorLightsparent, 0);
    co_await engine::waitSeconds(0.5f);
  }
}

engine::Routine CarAiController::blinkingRightIndictors() {
  for (;;) {
    toggleChild(IndicatorLightsparent, 1);
    co_await engine::waitSeconds(0.5f);
  }
}

engine::Routine CarAiController::blinkingBothIndictors() {
  for (;;) {
    toggleChild(IndicatorLightsparent, 0);
    toggleChild(IndicatorLightsparent, 1);
    co_await engine::waitSeconds(0.5f);
  }
}

engine::Routine CarAiController::blinkingDimmers() {
  for (;;) {
    if (Dimmers) Dimmers->setActive(true);
    co_await engine::waitSeconds(0.1f);
    if (Dimmers) Dimmers->setActive(false);
    co_await engine::waitSeconds(0.1f);
    if (Dimmers) Dimmers->setActive(true);
    co_await engine::waitSeconds(0.1f);
    if (Dimmers) Dimmers->setActive(false);
    co_await engine::waitSeconds(2.0f);
  }
}

void CarAiController::startIndicatorBlinkingOnly() {
  restartStored(indicatorBlinking, &CarAiController::blinkingBothIndictors);
}

void CarAiController::stopIndicatorBlinking() {
  stopRoutine(indicatorBlinking);
  setIndicatorLights(false);
  indicatorEnabled = false;
}

void CarAiController::startLeftIndicatorBlinking() {
  restartStored(leftIndicator, &CarAiController::blinkingLeftIndictors);
}

void CarAiController::stopLeftIndicatorBlinking() {
  stopRoutine(leftIndicator);
  setIndicatorLights(false);
}

void CarAiController::startRightIndicatorBlinking() {
  restartStored(rightIndicaor, &CarAiController::blinkingRightIndictors);
}

void CarAiController::stopRightIndicatorBlinking() {
  stopRoutine(rightIndicaor);
  setIndicatorLights(false);
}

void CarAiController::startDimmer() {
  stopRoutine(dimmersCou);
  dimmersCou = startRoutine(blinkingDimmers());
  dimmerEnabled = true;
}

void CarAiController::stopDimmer() {
  stopRoutine(dimmersCou);
  if (Dimmers) Dimmers->setActive(false);
  dimmerEnabled = false;
}

// ---- junction speed zones ----

// An ease only nears its target, so the run ends once the speed is within a hair of 2 (else it
// would hold the car at its junction speed for good).
engine::Routine CarAiController::speedDecreasing() {
  constexpr float kJunctionSpeed = 2.0f;
  while (refSplineScrpt && refSplineScrpt->speed > kJunctionSpeed + 0.01f) {
    refSplineScrpt->speed = lerp(refSplineScrpt->speed, kJunctionSpeed, engine::Time::deltaTime());
    co_await engine::nextFrame();
  }
}

engine::Routine CarAiController::speedIncreasing() {
  const float cruise = static_cast<float>(mySpeedSetAtStart);
  while (refSplineScrpt && refSplineScrpt->speed < cruise - 1.0f) {
    refSplineScrpt->speed = lerp(refSplineScrpt->speed, cruise, 0.2f * engine::Time::deltaTime());
    co_await engine::nextFrame();
  }
}

void CarAiController::startSpeedDec() {
  stopRoutine(SpeedIncCo);
  stopRoutine(SpeedDecCo);
  SpeedDecCo = startRoutine(speedDecreasing());
}

void CarAiController::startSpeedInc() {
  stopRoutine(SpeedDecCo);
  stopRoutine(SpeedIncCo);
  SpeedIncCo = startRoutine(speedIncreasing());
}

// ---- contacts ----

void CarAiController::applyConstraints(unsigned flags) {
  if (engine::Rigidbody* rb = getComponent<engine::Rigidbody>()) rb->setConstraints(flags);
}

void CarAiController::setRigidodyKinematic() {
  if (isCollided) return;
  applyConstraints(engine::kFreezeAll);
  triggerEnter = false;
}

void CarAiController::onTriggerEnter(engine::Collider& other) {
  const engine::GameObject& g = other.gameObject();
  if (g.compareTag("Player")) {
    if (triggerEnter) return;
    triggerEnter = true;
    applyConstraints(engine::kFreezePositionY);
    myRotation = transform().eulerAngles();
    invoke("setRigidodyKinematic", 1.0f, [this] { setRigidodyKinematic(); });
  } else if (g.compareTag("Indicator")) {
    if (indicatorEnabled) return;
    indicatorEnabled = true;
    startRightIndicatorBlinking();
  } else if (g.compareTag("IndicatorOff")) {
    if (!indicatorEnabled) return;
    stopRightIndicatorBlinking();
    indicatorEnabled = false;
  } else if (g.compareTag("SpeedDecreaser")) {
    if (speedChangedInJunction) return;
    speedChangedInJunction = true;
    startSpeedDec();
  } else if (g.compareTag("SpeedIncreaser")) {
    if (!speedChangedInJunction) return;
    speedChangedInJunction = false;
    startSpeedInc();
  }
}

void CarAiController::onTriggerExit(engine::Collider& other) {
  const engine::GameObject& g = other.gameObject();
  if (!g.compareTag("Player") || called || isCollided) return;
  const engine::VehiclePhysics* v = g.getComponentInParent<engine::VehiclePhysics>();
  if (!v || v->speedKmh() <= kOvertakeSpeedKmh) return;
  called = true;
  invoke("enableCalled", 2.0f, [this] { enableCalled(); });
  const bool onLeft = g.transform().inverseTransformPoint(transform().position()).x < 0.0f;
  if (onLeft)
    invoke("giveOverTakePointsLeftSide", 0.1f, [this] { giveOverTakePointsLeftSide(); });
  else
    invoke("giveOverTakePointsRightSide", 0.1f, [this] { giveOverTakePointsRightSide(); });
}

void CarAiController::enableCalled() { called = false; }

void CarAiController::giveOverTakePointsLeftSide() {
  if (inGameplayScene_) {
    setMuted(true);
    return;
  }
  if (!isCollided && UIManager::instance) UIManager::instance->showOverTakePointsLeft();
}

void CarAiController::giveOverTakePointsRightSide() {
  if (inGameplayScene_) {
    setMuted(true);
    return;
  }
  if (!isCollided && UIManager::instance) UIManager::instance->showOverTakePointsRight();
}

// The car is wrecked by the player's vehicle running into it (a touch at walking pace is not a
// crash); AI cars do not collide with one another.
void CarAiController::onCollisionEnter(const engine::Collision& collision) {
  if (isCollided || !collision.gameObject) return;
  const engine::VehiclePhysics* v = collision.gameObject->getComponentInParent<engine::VehiclePhysics>();
  if (!v || !v->isPlayer()) return;
  if (engine::magnitude(collision.relativeVelocity) < crashSpeed) return;
  collisionHappened();
}

// ---- crash and recovery ----

void CarAiController::collisionHappened() {
  // The recovery sets the car upright at the heading it had when the player touched it; a car
  // wrecked without that touch keeps its own heading instead of turning to face yaw 0.
  if (!triggerEnter) myRotation = transform().eulerAngles();
  disableChecking();
  isCollided = true;
  applyConstraints(engine::kConstraintNone);
  if (smoke) smoke->setActive(true);
  startIndicatorBlinking();
}

void CarAiController::startIndicatorBlinking() {
  startIndicatorBlinkingOnly();
  if (refSplineScrpt) {
    if (inGameplayScene_)
      refSplineScrpt->pause(0);
    else
      refSplineScrpt->stop();
  }
  stopRoutine(resumeCou);
  if (refSplineScrpt) resumeCou = startRoutine(resumeVehicle(refSplineScrpt->currentWaypoint(), refSplineScrpt));
  setMuted(true);
  stopDimmer();
}

engine::Routine CarAiController::resumeVehicle(int currentPoint, engine::Ref<platform::PathWalker> walker) {
  co_await engine::waitSeconds(15.0f);
  transform().setEulerAngles(Vec3(0, myRotation.y, 0));
  co_await engine::waitSeconds(1.0f);
  applyConstraints(engine::kFreezeAll);
  if (!walker) co_return;
  if (inGameplayScene_) {
    walker->resume();
  } else {
    if (currentPoint + 3 < walker->waypointCount()) {
      // Rejoin at the nearest of the next four waypoints (the last of equals wins).
      int nearest = currentPoint;
      float best = std::numeric_limits<float>::max();
      const Vec3 here = transform().position();
      for (int i = currentPoint; i <= currentPoint + 3; ++i) {
        const float d = engine::distance(here, walker->waypointPosition(i));
        if (d <= best) {
          best = d;
          nearest = i;
        }
      }
      walker->startWaypoint = nearest;
    } else {
      walker->startWaypoint = std::max(0, currentPoint - 1);
      engine::Log::info("in the Exception");
    }
    walker->moveToPathFirst = true;
    walker->startMoving();
  }
  walker->startOnEnable = false;
  startSpeedInc();
  stopIndicatorBlinking();
  isCollided = false;
  startChecking = false;
  co_await engine::waitSeconds(1.0f);
  if (smoke) smoke->setActive(false);
  startChecking = true;
}
