#include "app/level_launch.h"

#include "app/autopilot/autopilot.h"
#include "app/autopilot/fuel_stop.h"
#include "app/autopilot/parking_pilot.h"
#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/parking_lots.h"
#include "content/route_path.h"
#include "core/game_controller_script.h"
#include "core/game_event.h"
#include "core/points_controller.h"
#include "core/progress_manager.h"
#include "driving/car_speed_fine_checker.h"
#include "driving/gear_controls.h"
#include "driving/instructions_script.h"
#include "driving/light_controller.h"
#include "modes/parking_level_manager.h"
#include "platform/vehicle_physics.h"
#include "route/bus_stop_parking.h"
#include "route/checkpoint.h"
#include "route/level_clear_controller.h"
#include "scenes/gameplay_scene.h"

namespace app {

namespace {

int gResult = 3;
bool gBreakRules = false;

// Hands the rules panel's verdicts to the autopilot (the rule-breaking drive counts them).
class RuleVerdictRelay : public engine::Behaviour {
public:
  engine::Ref<autopilot::Autopilot> pilot;

protected:
  void start() override {
    InstructionsScript* panel = InstructionsScript::_instance.get();
    if (!panel || !panel->rulesEvent) return;
    channel_ = panel->rulesEvent;
    listener_.Event_ = channel_;
    listener_.eventRaise.addListener([this] {
      if (pilot && channel_) pilot->ruleVerdict(channel_->toAssign.text, channel_->toAssign.value);
    });
    listener_.RegisterSelf();
  }

private:
  std::shared_ptr<GameEventVRules> channel_;
  GameEventListener listener_;
};

// Reports the autopilot's progress as a player would see it, and ends a headless run with
// the level's result.
class AutoplayReporter : public engine::Behaviour {
public:
  bool stopWithResult = false;
  std::function<void()> afterResults; // instead of quitting
  float resultsSeconds = 6.0f;        // the results screen counts up before the run ends

protected:
  // The level's stops are all built with the scene: gathered once, inactive ones included,
  // and counted each frame while their objects are active.
  void start() override {
    for (BusStopParking* s : engine::findObjectsOfType<BusStopParking>(true)) stops_.emplace_back(s);
  }

  void update() override {
    GameControllerScript* gc = GameControllerScript::instance.get();
    engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
    if (v && v->engineRunning() && !engineReported_) {
      engineReported_ = true;
      engine::Log::info("Autoplay: engine started");
    }
    if (!gc || ended_) return;
    if (Checkpoint* route = gc->checkPointParent.get()) {
      const int total = static_cast<int>(route->CPArray.size());
      if (route->CPIndex != reportedCheckpoint_ && route->CPIndex > 0) {
        reportedCheckpoint_ = route->CPIndex;
        engine::Log::info("Autoplay: checkpoint " + std::to_string(std::min(route->CPIndex, total)) + " of " +
                          std::to_string(total));
      }
    }
    int reached = 0, present = 0;
    for (const auto& ref : stops_) {
      const BusStopParking* s = ref.get();
      if (!s || s->gameObject().destroyPending() || !s->gameObject().activeInHierarchy()) continue;
      ++present;
      reached += s->reached ? 1 : 0;
    }
    if (reached > reportedStops_) {
      reportedStops_ = reached;
      engine::Log::info("Autoplay: bus stop " + std::to_string(reached) + " of " + std::to_string(present));
    }
    using State = GameControllerScript::GameState;
    if (gc->currentState == State::isLevelClear || gc->currentState == State::isGameOver) {
      ended_ = true;
      const bool cleared = gc->currentState == State::isLevelClear;
      gResult = cleared ? 0 : 1;
      // The level can end a few metres short of the route's end (a queue at the destination).
      if (const auto* pilot = getComponent<autopilot::Autopilot>(); pilot && !pilot->arrived()) pilot->reportLane();
      engine::Log::info(cleared ? "Autoplay: level cleared" : "Autoplay: level failed");
      if (stopWithResult) startRoutine(finish());
    }
  }

private:
  engine::Routine finish() {
    co_await engine::waitRealSeconds(resultsSeconds);
    const int points = PointsController::instance ? PointsController::instance->myPoints : 0;
    engine::Log::info("Autoplay: points " + std::to_string(points) + ", cash " +
                      std::to_string(ProgressManager::GetCash()));
    if (auto* results = engine::findObjectOfType<LevelClearController>(true))
      engine::Log::info("Autoplay: the results screen awarded " + std::to_string(results->cash) + " cash");
    if (afterResults)
      afterResults();
    else
      engine::Application::quit();
  }
  std::vector<engine::Ref<BusStopParking>> stops_;
  bool engineReported_ = false;
  bool ended_ = false;
  int reportedCheckpoint_ = 0;
  int reportedStops_ = 0;
};

} // namespace

int autoplayResult() { return gResult; }

void setRuleBreakingDrive(bool on) { gBreakRules = on; }

void selectLevel(int level) {
  ProgressManager::SetSelectedLevel(level);
  ProgressManager::SetFreeRoam(false);
  ProgressManager::SetMultiplayer(false);
  // A level played from the command line counts as unlocked.
  ProgressManager::SetLevelUnlock(level);
}

// The lane runs on to the end of the road; the drive ends where the destination stops the bus,
// so the route is cut at the lane point nearest to the destination point and ends there.
static void endRouteAtDestination(std::vector<autopilot::PathPoint>& route, const content::Pose& destination) {
  if (route.size() < 2) return;
  const engine::Vec3 d(destination.position[0], destination.position[1], destination.position[2]);
  size_t best = 0;
  float bestDistance = -1;
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    const engine::Vec3 a = route[i].position, b = route[i + 1].position;
    const engine::Vec3 ab = b - a;
    const float len2 = engine::sqrMagnitude(ab);
    const float t = len2 > 0 ? engine::clamp01(glm::dot(d - a, ab) / len2) : 0.0f;
    const float dist = engine::distance(a + ab * t, d);
    if (bestDistance < 0 || dist < bestDistance) bestDistance = dist, best = i;
  }
  const float speed = route[best].speedLimit;
  route.resize(best + 1);
  route.push_back({d, speed});
}

// A parking level has no route: the parking manoeuvre drives onto the level's spot.
static bool attachParkingPilot(engine::GameObject& holder, const content::LevelRecord& record, bool stopWithResult,
                               std::function<void()> afterResults) {
  auto& pilot = holder.addComponent<autopilot::ParkingPilot>();
  const content::Pose& spot = record.destinationPoint;
  pilot.spotPosition = engine::Vec3(spot.position[0], spot.position[1], spot.position[2]);
  pilot.spotYaw = spot.yaw;
  for (const content::ParkingLot& lot : content::loadParkingLots().lots)
    if (lot.level == record.index)
      for (const auto& p : lot.approach) pilot.approach.emplace_back(p[0], p[1], p[2]);
  pilot.startEngine = [] {
    if (GameControllerScript* gc = GameControllerScript::instance.get()) gc->StartEngineNow();
  };
  pilot.parkedByGame = [] {
    GameControllerScript* gc = GameControllerScript::instance.get();
    return gc && gc->parkingLevelManager && gc->parkingLevelManager->waitingForLevelComplete;
  };
  // The pilot moves the HUD's gear lever, as a player would (looked up at each shift: the
  // scene is built after the pilot is attached).
  pilot.selectReverse = [](bool reverse) {
    if (GearButton* g = engine::findObjectOfType<GearButton>()) {
      if (g->isForward == reverse) g->ClickButton();
    } else if (engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle()) {
      v->engageDashboardGear(reverse ? 2 : 0);
    }
  };
  pilot.onGiveUp = [stopWithResult, afterResults](const std::string&) {
    if (gResult != 3) return;
    gResult = 1;
    engine::Log::info("Autoplay: level failed");
    if (!stopWithResult) return;
    if (afterResults)
      afterResults();
    else
      engine::Application::quit();
  };
  engine::Log::info("Autopilot parks in level " + std::to_string(record.index));
  return true;
}

bool attachAutopilot(bool stopWithResult, std::function<void()> afterResults) {
  try {
    const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
    const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
    const int index = ProgressManager::GetSelectedLevel();
    if (index < 0 || index >= static_cast<int>(list.levels.size())) {
      engine::Log::error("Autopilot: there is no level " + std::to_string(index));
      return false;
    }
    auto& holder = engine::GameObject::create("Autopilot");
    auto& reporter = holder.addComponent<AutoplayReporter>();
    reporter.stopWithResult = stopWithResult;
    reporter.afterResults = afterResults;
    const auto& record = list.levels[static_cast<size_t>(index)];
    if (record.mode == static_cast<int>(ModeType::EasyParking) ||
        record.mode == static_cast<int>(ModeType::HardParking))
      return attachParkingPilot(holder, record, stopWithResult, afterResults);
    auto& pilot = holder.addComponent<autopilot::Autopilot>();
    for (const auto& p : content::routeLane(net, record.route))
      pilot.route.push_back(
          {engine::Vec3(p.position[0], p.position[1], p.position[2]), static_cast<float>(p.speedLimit)});
    endRouteAtDestination(pilot.route, record.destinationPoint);
    // The autopilot presses the same engine control as the HUD's engine button.
    pilot.startEngine = [] {
      if (GameControllerScript* gc = GameControllerScript::instance.get()) gc->StartEngineNow();
    };
    // Stuck or tipped over, it uses the player's reset-to-road; when that does not help either
    // the run ends as failed.
    pilot.resetToRoad = [] {
      if (GameControllerScript* gc = GameControllerScript::instance.get()) gc->ResetCar();
    };
    pilot.whileHeld = autopilot::answerFuelStop;
    // The same lights the HUD's indicator and headlight buttons switch.
    pilot.lights = []() -> LightController* {
      GameControllerScript* gc = GameControllerScript::instance.get();
      return gc ? gc->playerLights.get() : nullptr;
    };
    if (gBreakRules) {
      pilot.breakRulesOnce = true;
      pilot.speedFined = [] {
        const CarSpeedFineChecker* sign = CarSpeedFineChecker::instance.get();
        return sign && sign->fineGiven;
      };
      holder.addComponent<RuleVerdictRelay>().pilot = pilot;
    }
    pilot.postedLimit = []() -> std::optional<float> {
      if (const CarSpeedFineChecker* sign = CarSpeedFineChecker::instance.get())
        return static_cast<float>(sign->speedLimit);
      return std::nullopt;
    };
    pilot.onGiveUp = [stopWithResult, afterResults](const std::string&) {
      if (gResult != 3) return; // the level had already ended
      gResult = 1;
      engine::Log::info("Autoplay: level failed");
      if (!stopWithResult) return;
      if (afterResults)
        afterResults();
      else
        engine::Application::quit();
    };
    engine::Log::info("Autopilot drives level " + std::to_string(index));
    return true;
  } catch (const content::ContentError& e) {
    engine::Log::error(std::string("Autopilot: ") + e.what());
    return false;
  }
}

} // namespace app
