/*
 * Steers a path-following car through the end of its waypoint path by hanging callbacks on the
 * walker's waypoints. In a gameplay scene the last waypoint requests a replacement car and
 * destroys this one. Elsewhere the second-last waypoint sets findPath, update then casts a ray
 * each frame until it finds a path, and the last waypoint moves the walker onto it or destroys the
 * car. Each switch clears the callbacks and adds new ones a second later, so the cycle repeats.
 * The flags findPath and pathFound carry the state between these steps.
 */
#include "traffic/car_ai_auto_get_next_path.h"

#include <array>
#include <cmath>
#include <string_view>

#include "platform/physics.h"
#include "traffic/car_ai_controller.h"
#include "traffic/my_traffic_controller.h"
#include "traffic/traffic_layers.h"

namespace {

// Distance from the player beyond which a car is removed shortly after it switches paths.
constexpr float kTooFarAfterSwitch = 250.0f;

// What happens at one waypoint of a known road piece's path.
enum class Signal { RightIndicator, LeftIndicator, StopIndicators, RightChecking, LeftChecking, StopChecking };

struct WaypointSignal {
  int waypoint;
  Signal signal;
};

// One row applies to a road set's tag together with a path family, so RoadSet2 has two rows. The
// signals must stay in ascending waypoint order, because the length check takes the last one as
// the highest.
struct RoadSetSignals {
  std::string_view roadSet;
  int pathFamily; // 1: "Path1", "Path1#1", "Path1#2"; 2: "Path2", "Path2#1", "Path2#2"
  std::vector<WaypointSignal> signals;
};

using S = Signal;
// Entries come in groups of four: indicator on, side checking on, checking off at the very next
// waypoint, indicators off. The first RoadSet0 group does this at 13, 18, 19 and 22.
const std::array<RoadSetSignals, 4>& roadSetSignals() {
  static const std::array<RoadSetSignals, 4> table{{
      {"RoadSet0",
       1,
       {{13, S::RightIndicator},
        {18, S::RightChecking},
        {19, S::StopChecking},
        {22, S::StopIndicators},
        {34, S::LeftIndicator},
        {40, S::LeftChecking},
        {41, S::StopChecking},
        {43, S::StopIndicators},
        {55, S::RightIndicator},
        {60, S::RightChecking},
        {61, S::StopChecking},
        {63, S::StopIndicators},
        {75, S::LeftIndicator},
        {80, S::LeftChecking},
        {81, S::StopChecking},
        {83, S::StopIndicators}}},
      {"RoadSet1",
       2,
       {{6, S::LeftIndicator},
        {13, S::LeftChecking},
        {14, S::StopChecking},
        {16, S::StopIndicators},
        {25, S::RightIndicator},
        {30, S::RightChecking},
        {31, S::StopChecking},
        {33, S::StopIndicators},
        {47, S::LeftIndicator},
        {51, S::LeftChecking},
        {52, S::StopChecking},
        {53, S::StopIndicators},
        {54, S::RightIndicator},
        {57, S::RightChecking},
        {58, S::StopChecking},
        {59, S::StopIndicators}}},
      {"RoadSet2",
       1,
       {{3, S::RightIndicator},
        {8, S::RightChecking},
        {9, S::StopChecking},
        {11, S::StopIndicators},
        {27, S::LeftIndicator},
        {31, S::LeftChecking},
        {32, S::StopChecking},
        {34, S::StopIndicators}}},
      {"RoadSet2",
       2,
       {{9, S::LeftIndicator},
        {13, S::LeftChecking},
        {14, S::StopChecking},
        {16, S::StopIndicators},
        {39, S::RightIndicator},
        {43, S::RightChecking},
        {44, S::StopChecking},
        {46, S::StopIndicators}}},
  }};
  return table;
}

// Matches exact names only; 0 means the path belongs to no family and gets no signals.
int pathFamily(std::string_view name) {
  if (name == "Path1" || name == "Path1#1" || name == "Path1#2") return 1;
  if (name == "Path2" || name == "Path2#1" || name == "Path2#2") return 2;
  return 0;
}

} // namespace

void CarAiIAutoGetNextPath::awake() {
  refSplineScrpt = getComponent<platform::PathWalker>();
  car_ = getComponent<CarAiController>();
  inGameplayScene_ = CarAiController::isGameplayScene(engine::SceneManager::activeScene().buildIndex);
}

void CarAiIAutoGetNextPath::start() {
  if (inGameplayScene_)
    startRoutine(addEvent1(refSplineScrpt));
  else
    setLastEvent();
}

void CarAiIAutoGetNextPath::setLastEvent() { startRoutine(addEvent(refSplineScrpt)); }

void CarAiIAutoGetNextPath::generateNewRandomTrafficIfReachedAtLast() { startRoutine(addEvent1(refSplineScrpt)); }

engine::Routine CarAiIAutoGetNextPath::addEvent1(engine::Ref<platform::PathWalker> walker) {
  co_await engine::waitSeconds(0.2f);
  // The walker may have been destroyed during the wait, so it is tested again before use.
  if (!walker) co_return;
  walker->addWaypointListener(walker->waypointCount() - 1, [this] { setFunIfReachedAtLast(); });
}

void CarAiIAutoGetNextPath::setFunIfReachedAtLast() {
  // The replacement is requested first, while this car's path number is at hand; with no traffic
  // controller the car is still removed.
  if (MyTrafficController::instance) MyTrafficController::instance->generateNewOneAfterReachingToEnd(myPathNo);
  engine::destroy(&gameObject());
}

engine::Routine CarAiIAutoGetNextPath::addEvent(engine::Ref<platform::PathWalker> walker) {
  co_await engine::waitSeconds(1.0f);
  if (!walker) co_return;
  // Waypoints count from 0: with 60 of them the search starts at 58 and the switch happens at 59,
  // so the stretch between the two is the time left to find a path.
  const int count = walker->waypointCount();
  walker->addWaypointListener(count - 2, [this] { startFindingNextPath(); });
  walker->addWaypointListener(count - 1, [this] { moveToNextPath(); });
  addRoadSetListeners(*walker);
}

void CarAiIAutoGetNextPath::addRoadSetListeners(platform::PathWalker& walker) {
  // The road set is expected two levels above the car. moveToNextPath re-parents the car before
  // this runs for the new path, so the lookup then starts from the new parent.
  const engine::Transform* holder = transform().parent();
  const engine::Transform* roadSet = holder ? holder->parent() : nullptr;
  if (!roadSet || !walker.path) return;
  const std::string& pathName = walker.path->name();
  const int family = pathFamily(pathName);
  if (family == 0) return;
  for (const RoadSetSignals& row : roadSetSignals()) {
    if (row.pathFamily != family || !roadSet->gameObject().compareTag(row.roadSet)) continue;
    const int highest = row.signals.back().waypoint;
    // With a highest signal at 34 the path needs 35 waypoints. A shorter path gets none of the
    // row's signals rather than a part of them, while the end-of-path callbacks added earlier stay
    // in place.
    if (walker.waypointCount() <= highest) {
      engine::Log::error("Road set " + std::string(row.roadSet) + " path " + pathName + " has " +
                         std::to_string(walker.waypointCount()) + " waypoints; its signals need " +
                         std::to_string(highest + 1));
      return;
    }
    for (const WaypointSignal& s : row.signals) {
      std::function<void()> fn;
      switch (s.signal) {
      case S::RightIndicator: fn = [this] { StartRightIndicator(); }; break;
      case S::LeftIndicator: fn = [this] { StartLeftIndicator(); }; break;
      case S::StopIndicators: fn = [this] { StopRightLeftIndicator(); }; break;
      case S::RightChecking: fn = [this] { StartRightChecking(); }; break;
      case S::LeftChecking: fn = [this] { StartLeftChecking(); }; break;
      case S::StopChecking: fn = [this] { StopRightLeftChecking(); }; break;
      }
      walker.addWaypointListener(s.waypoint, std::move(fn));
    }
  }
}

// Only raises the flag; the ray is cast in update, so a miss is tried again on the next frame.
void CarAiIAutoGetNextPath::startFindingNextPath() { findPath = true; }

void CarAiIAutoGetNextPath::update() {
  if (inGameplayScene_) {
    // The car's local roll is kept at 0; a rotation without roll keeps its right axis level,
    // which is cheap to test every frame.
    const engine::Quat& q = transform().localRotation();
    // The expression is the height component of the rotated right axis, which is 0 when level. A
    // roll of 1 degree alone gives about 0.017, well over the limit, and only then are the Euler
    // angles worked out and rewritten.
    if (std::abs(2.0f * (q.x * q.y + q.w * q.z)) > 1e-5f) {
      const engine::Vec3 e = transform().localEulerAngles();
      transform().setLocalEulerAngles(engine::Vec3(e.x, e.y, 0.0f));
    }
  }
  if (!findPath) return;
  const auto hit =
      engine::Physics::raycast(transform().position(), transform().forward(), engine::Physics::kUnlimited,
                               engine::LayerMask::bit(traffic::kNextPathLayer), engine::TriggerHits::Collide);
  // A miss leaves findPath set, and so does a hit without the expected parents below, so the
  // search goes on.
  if (!hit || !hit->transform) return;
  // The collider's parent must carry the path component, and the road set sits two levels above
  // that.
  engine::Transform* pathObject = hit->transform->parent();
  engine::Transform* between = pathObject ? pathObject->parent() : nullptr;
  engine::Transform* roadSet = between ? between->parent() : nullptr;
  platform::WaypointPath* path = pathObject ? pathObject->gameObject().getComponent<platform::WaypointPath>() : nullptr;
  if (!path || !roadSet) return;
  // Cleared only once a path and its road set are both known; from here pathFound tells
  // moveToNextPath that it has somewhere to go.
  findPath = false;
  pathFound = true;
  nextPath = path;
  nextCarParent = roadSet->find("Cars");
}

void CarAiIAutoGetNextPath::moveToNextPath() {
  // The last waypoint was reached with no path to follow, or the path found has since gone, so the
  // car is removed instead of standing at the road's end.
  if (!pathFound || !nextPath || !refSplineScrpt) {
    engine::destroy(&gameObject());
    return;
  }
  // Used up here, so the next path end needs a find of its own and cannot reuse this result.
  pathFound = false;
  platform::PathWalker& walker = *refSplineScrpt;
  walker.setPath(nextPath.get());
  walker.stop();
  walker.startOnEnable = false;
  walker.moveToPathFirst = true;
  // If the road set has no "Cars" object the car keeps its present parent, and the later signal
  // lookup starts from there.
  if (nextCarParent) transform().setParent(nextCarParent.get(), true);
  walker.startWaypoint = 1;
  // The callbacks belong to the old path's waypoint numbers and the same walker carries on, so
  // they are dropped before it moves; otherwise an old number could trigger a search or a switch
  // midway along the new path.
  walker.clearWaypointEvents();
  walker.startMoving();
  startRoutine(addEvent(refSplineScrpt));
  // Runs half a second after the switch, before addEvent's one-second wait is over.
  invoke("deleteIfnotFindPath", 0.5f, [this] { deleteIfnotFindPath(); });
}

// Tests only the distance to the player, taken from the car controller or else found by tag. With
// no player the car stays.
void CarAiIAutoGetNextPath::deleteIfnotFindPath() {
  const engine::GameObject* player = nullptr;
  if (const CarAiController* car = car_.get(); car && car->player) player = car->player.get();
  if (!player) player = engine::GameObject::findWithTag("Player");
  if (!player) return;
  if (engine::distance(player->transform().position(), transform().position()) > kTooFarAfterSwitch)
    engine::destroy(&gameObject());
}

void CarAiIAutoGetNextPath::StartRightIndicator() {
  if (CarAiController* car = car_.get()) car->startRightIndicatorBlinking();
}
void CarAiIAutoGetNextPath::StartLeftIndicator() {
  if (CarAiController* car = car_.get()) car->startLeftIndicatorBlinking();
}
// The table has one stop signal for both sides, so both blinking routines are stopped whichever
// was running.
void CarAiIAutoGetNextPath::StopRightLeftIndicator() {
  if (CarAiController* car = car_.get()) {
    car->stopLeftIndicatorBlinking();
    car->stopRightIndicatorBlinking();
  }
}
// The flag stays up between waypoints, and while it is up the car controller casts its right-hand
// ray every frame it senses and pauses the walker for a traffic car close on that side.
void CarAiIAutoGetNextPath::StartRightChecking() {
  if (CarAiController* car = car_.get()) car->startCheckingRight = true;
}
void CarAiIAutoGetNextPath::StartLeftChecking() {
  if (CarAiController* car = car_.get()) car->startCheckingLeft = true;
}
// Lowers both flags, since the stop signal does not say which side was being checked.
void CarAiIAutoGetNextPath::StopRightLeftChecking() {
  if (CarAiController* car = car_.get()) {
    car->startCheckingLeft = false;
    car->startCheckingRight = false;
  }
}
