#pragma once
// A stop line: its box collider (a trigger) holds the waypoint-path AI cars that reach it
// while red or yellow, and green releases them.

#include <vector>

#include "platform/engine.h"

class CarAiController;
namespace platform {
class PathWalker;
}

class RedLightStatus : public engine::Behaviour {
public:
  // The layer stop lines sit on, so a driver can find the line ahead with a ray that hits
  // triggers (and read holding()).
  static constexpr const char* kLayer = "StopLine";
  static constexpr int kLayerIndex = 15;
  // Names the stop-line layer (once) and returns its index.
  static int defineLayer();

  std::vector<engine::Ref<engine::GameObject>> Lights; // 0 red, 1 yellow, 2 green
  int lightGroupId = 0;                                // a setting with no behaviour
  std::vector<engine::Ref<CarAiController>> stopedVehivleList;
  // How long a held car waits at most when no junction sets the time: a line a signal head
  // switches gets its head's red + yellow + 15 s, so a car is never stuck.
  float holdSecondsWithoutJunction = 30.0f;

  void enableRed();
  void enableYellow();
  void enableGreen();
  void disableAllLights();
  void resumeAllVehicle();
  // Lamps dark, the line open and its cars released (its head is switched off).
  void switchOff();
  // True while the line holds cars (red or yellow).
  bool holding() const { return holding_; }
  // True while it holds on red: a driver caught over the line by the yellow has not run the red.
  bool showsRed() const { return holding_ && red_; }
  // Seconds since the line last closed (very long for a line closed from the start).
  double closedSeconds() const;
  // How long a car reaching the line now is held unless green comes first.
  float holdSeconds() const;

  void onTriggerEnter(engine::Collider& other) override;

protected:
  void awake() override;
  // A line that goes away (or inactive) lets its cars go rather than leave them paused.
  void onDisable() override;

private:
  // A held car's forward sensing is off while it waits (seeing nothing ahead, it would drive
  // on through the red): this is what it was, given back at green or when the hold runs out.
  struct SuspendedSensing {
    engine::Ref<CarAiController> car;
    bool wasChecking = false;
    unsigned hold = 0;
  };
  void hold(CarAiController& car, platform::PathWalker& walker);
  void restoreSensing(unsigned hold);
  std::vector<SuspendedSensing> suspended_;
  unsigned holds_ = 0;
  void lightOnly(int index);
  void setOpen(bool open);
  engine::Ref<engine::Collider> line_;
  bool holding_ = true;
  bool red_ = true;
  double closedAt_ = -1e9;
};
