#pragma once
// The engine and seat-belt verdicts on the red and green bar, once per level, and the three
// stars beside the bar that read the bars every frame.

#include <array>

#include "driving/light_controller.h"
#include "driving/red_green_bar.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"

class GameControllerScript;

class TrafficRulesStartEngineSeatBelt : public engine::Behaviour {
public:
  static inline engine::Ref<TrafficRulesStartEngineSeatBelt> _instance;

  engine::Ref<engine::VehiclePhysics> _instanceVehiclePhysics; // the player's, when unset
  engine::Ref<LightController> _instanceLightController;
  engine::Ref<GameControllerScript> _instanceGameController;
  std::array<engine::Ref<platform::Slider>, 2> _redGreenBarReward; // 0 red (fines), 1 green (rewards)

  float engineFineValue = 0.2f;
  float seatBeltBonusValue = 0.2f;
  bool isFineOnEngineOff = false, isBonusOnEngineOn = false;
  bool isFineOnSeatBelt = false, isBonusOnSeatBelt = false;
  bool OnceFine = false; // the engine verdict was applied
  bool OnceGift = false; // the seat-belt verdict was applied
  engine::Ref<engine::GameObject> star1, star2, star3;
  bool isMultiplayer = false;
  // The career judges the engine when it first turns over (the verdict's trigger is ours to
  // choose); off, only the scenes' calls judge it.
  bool judgeEngineAtFirstStart = true;

  void FineRewardEngineSeatBelt();
  void EngineStartFineBonus();
  void SeatBeltFineBonus() {}
  void EngineFineReward();
  void SeatBeltReward();
  // The bus's seat-belt control: fastening it earns the seat-belt bonus (once a level).
  void FastenSeatBelt() { isBonusOnSeatBelt = true; }

protected:
  void awake() override { _instance = *this; }
  void update() override;

private:
  RedGreenBar bar() const { return {_redGreenBarReward[0], _redGreenBarReward[1]}; }
  engine::VehiclePhysics* vehicle() const;
  void updateStars();
  void setStars(bool s1, bool s2, bool s3);
};
