#pragma once
// The endless drive's crossing of two routes: four stop lines, 1 and 2 on route 1, 3 and 4
// on route 2; the routes take turns at green.

#include <array>

#include "platform/engine.h"

class RedLightStatus;
namespace traffic_light_timing {
class Schedule;
}

class TrafficLightJunction : public engine::Behaviour {
public:
  static inline engine::Ref<TrafficLightJunction> instance;

  engine::Ref<engine::GameObject> TrafficLight1, TrafficLight2, TrafficLight3, TrafficLight4;
  float TimeForSignalToRemainGreenInSeconds = 15.0f;
  bool route1Enabled = false;

  // Restart the alternation at route 1 (or route 2): yellow, green, yellow, red, then the other.
  void allowTrafficRoute1();
  void allowTrafficRoute2();

  // One route's turn: its stop lines yellow 1.5 s, green for the green time, yellow 1.5 s, red.
  engine::Routine route1();
  engine::Routine route2();

  static constexpr float kYellowSeconds = 1.5f;

protected:
  void awake() override;
  // Coming back after being switched off starts again at route 1 (its routines stopped then).
  void onEnable() override;
  void start() override;
  void onDestroy() override;

private:
  engine::Routine alternate(bool route1First);
  engine::Routine turn(traffic_light_timing::Schedule& schedule, int first, bool route1);
  void setLines(int first, void (RedLightStatus::*change)());
  void takeStopLines();
  std::array<engine::Ref<RedLightStatus>, 4> lines_;
  engine::RoutineHandle cycle_;
  bool started_ = false;
};
