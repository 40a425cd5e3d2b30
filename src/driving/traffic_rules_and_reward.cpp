#include "driving/traffic_rules_and_reward.h"

#include <string>

#include "core/progress_manager.h"
#include "driving/instructions_script.h"
#include "traffic/red_light_status.h"

namespace {
// The AI cars' tag; the older scenes' cars carry "AIcar" in theirs.
constexpr const char* kAiCarTag = "AutonomousVehicle";
bool isAiCar(const engine::GameObject* o) {
  return o && (o->compareTag(kAiCarTag) || o->tag().find("AIcar") != std::string::npos);
}
} // namespace

void TrafficRulesandReward::SetupReferences() {
  if (ProgressManager::IsFreeRoam() && lookAtDestObj) lookAtDestObj->setActive(false);
  if (engine::GameObject* bars = progressBar_Parent.get()) {
    engine::Transform& t = bars->transform();
    for (int i = 0; i < 2 && i < t.childCount(); ++i)
      _redGreenBarReward[static_cast<std::size_t>(i)] = t.child(i)->gameObject().getComponent<platform::Slider>();
  }
  clearFlags();
  const auto* body = gameObject().getComponentInChildren<engine::BoxCollider>();
  bodyHalfLength_ = body ? body->size().z * 0.5f : 0.0f;
}

void TrafficRulesandReward::clearFlags() {
  leftTurnOn = leftTurnOff = rightTurnOn = rightTurnOff = isStop = isStopOnTrafficLight = false;
  isTrain = isShip = isHeadLights = isOverTaking = false;
  controlCollision = controlTrigger_LeftIndicate = controlTrigger_RightIndicate = false;
  controlTrigger_SpeedIndicate = controlTrigger_StopIndicate = controlTrigger_DoubleLineIndicate = false;
  controlTrigger_WrongWayIndicate = controlTrigger_StopTrafficIndicate = controlTrigger_AIMPCs = false;
  controlTrigger_TrainPass = controlTrigger_ShipPass = controlTrigger_HeadLights = controlTrigger_OverTaking = false;
}

void TrafficRulesandReward::progressionBarFill(float amount) {
  RedGreenBar{_redGreenBarReward[0], _redGreenBarReward[1]}.fill(amount);
}

void TrafficRulesandReward::LeftIndicatorComplete() {
  controlTrigger_LeftIndicate = true;
  const LightController* lights = _instanceLightController.get();
  const engine::VehiclePhysics* v = _instanceVehiclePhysics.get();
  if (lights && lights->isLeft && !(v && v->direction() == -1)) {
    leftTurnOn = true;
    updateWork();
  }
  scheduleIndicatorResets();
}

void TrafficRulesandReward::RightIndicatorComplete() {
  controlTrigger_RightIndicate = true;
  const LightController* lights = _instanceLightController.get();
  const engine::VehiclePhysics* v = _instanceVehiclePhysics.get();
  if (lights && lights->isRight && !(v && v->direction() == -1)) {
    rightTurnOn = true;
    updateWork();
  }
  scheduleIndicatorResets();
}

void TrafficRulesandReward::scheduleIndicatorResets() {
  invoke("ResetBools", 3.0f, [this] { ResetBools(); });
  invoke("ResetTrigger", 2.0f, [this] { ResetTrigger(); });
  invoke("ResetBlinker", 2.0f, [this] { ResetBlinker(); });
}

void TrafficRulesandReward::updateWork() {
  if (leftTurnOn)
    progressionBarFill(leftTurnValue);
  else if (leftTurnOff)
    progressionBarFill(-leftTurnValue);
  else if (rightTurnOn)
    progressionBarFill(rightTurnValue);
  else if (rightTurnOff)
    progressionBarFill(-rightTurnValue);
  else if (isTrain)
    progressionBarFill(trainPassedValue);
  else if (isShip)
    progressionBarFill(shipPassedValue);
}

void TrafficRulesandReward::ResetBools() { leftTurnOn = leftTurnOff = rightTurnOn = rightTurnOff = false; }

void TrafficRulesandReward::ResetTrigger() {
  bool* order[] = {&controlTrigger_LeftIndicate,       &controlTrigger_RightIndicate,
                   &controlTrigger_SpeedIndicate,      &controlTrigger_StopIndicate,
                   &controlTrigger_DoubleLineIndicate, &controlTrigger_StopTrafficIndicate,
                   &controlTrigger_WrongWayIndicate,   &controlTrigger_AIMPCs};
  for (bool* flag : order)
    if (*flag) {
      *flag = false;
      return;
    }
}

void TrafficRulesandReward::FewSecondsLaterOfCollissionAIMPC() {
  if (_AI_MPC_Collider) _AI_MPC_Collider->setEnabled(true);
  if (_AIMPC_Body) _AIMPC_Body->gameObject().setActive(true);
}

void TrafficRulesandReward::onCollisionEnter(const engine::Collision& c) {
  if (!_instanceInstructionScript || controlCollision) return;
  // The AI car is the tagged collider's object or the body it rides on.
  const engine::GameObject* other = c.gameObject;
  if (!isAiCar(other) && c.rigidbody) other = &c.rigidbody->gameObject();
  if (!isAiCar(other)) return;
  controlCollision = true;
  progressionBarFill(-AICarHitValue);
  // The panel shows nothing for a hit, but the results screen lists it with the other rules.
  if (InstructionsScript* panel = _instanceInstructionScript.get())
    panel->RecordVerdict(panel->spritesInstructions.NoCollision, kAiCarHitRule, false);
  invoke("ResetCollision", kCollisionReArmSeconds, [this] { ResetCollision(); });
}

void TrafficRulesandReward::onTriggerEnter(engine::Collider& other) {
  if (controlTrigger_StopTrafficIndicate) return;
  const engine::GameObject& line = other.gameObject();
  if (line.layer() != RedLightStatus::defineLayer()) return;
  const RedLightStatus* status = line.getComponent<RedLightStatus>();
  // Some heads go from green straight to red: a line closed a moment ago, nearer than a
  // stopping distance, is driven through as a yellow one would be.
  if (!status || !status->showsRed() || status->closedSeconds() < kStopGraceSeconds) return;
  if (!crossesLine(line.transform())) return;
  RedLightCrossed();
}

// A line counts only when the vehicle drives over it the way the line's own traffic comes,
// under the player's control: a bus swinging wide through a junction brushes the far side's
// lines, a destination gliding the bus onto its stopping place may carry it over a line, and a
// line that closes while the bus is already over it (its front well past the paint) was not run.
bool TrafficRulesandReward::crossesLine(const engine::Transform& line) const {
  const engine::VehiclePhysics* v = _instanceVehiclePhysics.get();
  if (v) {
    const engine::Rigidbody* body = v->rigidbody();
    if (!v->canControl || (body && body->isKinematic())) return false;
  }
  const engine::Vec3 f = v ? v->forward() : transform().forward();
  const engine::Vec3 along = line.forward();
  if (f.x * along.x + f.z * along.z < kSameWayCosine) return false;
  const engine::Vec3 front = transform().position() + f * bodyHalfLength_;
  return line.inverseTransformPoint(front).z <= kFrontOverLineMetres;
}

void TrafficRulesandReward::RedLightCrossed() {
  if (controlTrigger_StopTrafficIndicate) return;
  controlTrigger_StopTrafficIndicate = true;
  isStopOnTrafficLight = true;
  progressionBarFill(-trafficLightGoStopValue);
  if (InstructionsScript* panel = _instanceInstructionScript.get())
    panel->FailedRules(panel->spritesInstructions.TrafficSignal, "Red Light Crossed", panel->trafficSignalScore);
  invoke("ResetStopTrafficBool", kCollisionReArmSeconds, [this] { ResetStopTrafficBool(); });
}
