#pragma once
// The player vehicle's own rule verdicts on the red and green bar: indicating before a turn, a
// hit on an AI car, driving the wrong way, and running a red light at a stop line.

#include <array>

#include "driving/light_controller.h"
#include "driving/red_green_bar.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"

class GameControllerScript;
class InstructionsScript;

class TrafficRulesandReward : public engine::Behaviour {
public:
  static inline engine::Ref<TrafficRulesandReward> _instace;
  static constexpr float kCollisionReArmSeconds = 2.0f;
  static constexpr float kSameWayCosine = 0.5f;              // a stop line is met within 60° of its direction
  static constexpr float kFrontOverLineMetres = 1.5f;        // further over, the line closed on the bus
  static constexpr double kStopGraceSeconds = 2.0;           // a line closed this recently may be crossed
  static constexpr const char* kAiCarHitRule = "AI Car Hit"; // the hit's row on the results screen

  engine::Ref<GameControllerScript> _instanceGameController;
  engine::Ref<LightController> _instanceLightController;
  engine::Ref<engine::VehiclePhysics> _instanceVehiclePhysics;
  engine::Ref<InstructionsScript> _instanceInstructionScript;
  engine::Ref<engine::GameObject> progressBar_Parent;
  engine::Ref<engine::GameObject> lookAtDestObj;
  std::array<engine::Ref<platform::Slider>, 2> _redGreenBarReward; // 0 red, 1 green

  float leftTurnValue = 0.1f, rightTurnValue = 0.1f, OverSpeedValue = 0.1f, stopValue = 0.1f, pedestrianHitValue = 0.1f,
        AICarHitValue = 0.1f, signBoardHitValue = 0.1f, doubleLineCrossValue = 0.1f, trafficLightGoStopValue = 0.1f,
        wrongWayValue = 0.1f, wiperOnOffValue = 0.1f, trainPassedValue = 0.1f, shipPassedValue = 0.1f,
        headlightsOn_Or_Off_Value = 0.1f, overtakingValue = 0.1f;

  bool leftTurnOn = false, leftTurnOff = false, rightTurnOn = false, rightTurnOff = false, isStop = false,
       isStopOnTrafficLight = false, isTrain = false, isShip = false, isHeadLights = false, isOverTaking = false;
  bool controlCollision = false, controlTrigger_LeftIndicate = false, controlTrigger_RightIndicate = false,
       controlTrigger_SpeedIndicate = false, controlTrigger_StopIndicate = false,
       controlTrigger_DoubleLineIndicate = false, controlTrigger_WrongWayIndicate = false,
       controlTrigger_StopTrafficIndicate = false, controlTrigger_AIMPCs = false, controlTrigger_TrainPass = false,
       controlTrigger_ShipPass = false, controlTrigger_HeadLights = false, controlTrigger_OverTaking = false;

  engine::Ref<engine::Collider> _AI_MPC_Collider;
  engine::Ref<engine::Transform> _AIMPC_Body;

  void SetupReferences();
  void progressionBarFill(float amount);
  void LeftIndicatorComplete();
  void RightIndicatorComplete();
  void WrongWay() { progressionBarFill(-wrongWayValue); }
  void updateWork();
  void FewSecondsLaterOfCollissionAIMPC();
  // A red light run at a holding stop line: the red-light verdict on the panel and the bar.
  void RedLightCrossed();

  void ResetBools();
  void ResetStopBool() { isStop = controlTrigger_StopIndicate = false; }
  void ResetTrigger();
  void ResetCollision() { controlCollision = false; }
  void ResetBlinker() {}
  void ResetTrainBool() { isTrain = controlTrigger_TrainPass = false; }
  void ResetShipBool() { isShip = controlTrigger_ShipPass = false; }
  void ResetHeadLightBool() { isHeadLights = controlTrigger_HeadLights = false; }
  void ResetOvertakingBool() { isOverTaking = controlTrigger_OverTaking = false; }
  void ResetStopTrafficBool() { isStopOnTrafficLight = controlTrigger_StopTrafficIndicate = false; }

protected:
  void awake() override { _instace = *this; }
  void onCollisionEnter(const engine::Collision& c) override;
  void onTriggerEnter(engine::Collider& other) override;

private:
  void clearFlags();
  bool crossesLine(const engine::Transform& line) const;
  float bodyHalfLength_ = 0.0f;
  void scheduleIndicatorResets();
};
