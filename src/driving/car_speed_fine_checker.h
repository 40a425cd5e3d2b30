#pragma once
// The speed limit sign and the over-speed fine. The checkpoints hand over the limit; the sign
// follows it, a bus above it gets a flashing warning and, 5 s later if still too fast, a
// -50 points fine, then 10 s without a new fine before the next warning may start.

#include <string>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

class CarSpeedFineChecker : public engine::Behaviour {
public:
  static inline engine::Ref<CarSpeedFineChecker> instance;
  static constexpr int kOverSpeedFine = 50;
  static constexpr float kGraceSeconds = 5.0f;
  static constexpr float kFineCooldownSeconds = 10.0f;

  int speedLimit = 40; // km/h

  engine::Ref<platform::Image> SpeedLimitSign;
  std::string speedLimit50 = "SpeedLimit50";
  std::string speedLimit80 = "SpeedLimit80";
  std::string speedLimit100 = "SpeedLimit100";
  engine::Ref<platform::Text> speedText;
  engine::Ref<platform::AuthoredTween> SpeedLimitSignDTween; // the sign's flashing
  engine::Ref<platform::AuthoredTween> mydt;                 // the dashboard's flashing
  engine::Ref<platform::Image> dashBoardImage;
  engine::Ref<platform::Text> myText;

  bool playTween = false; // the over-speed warning is showing
  bool fineGiven = false; // a fine was given less than 10 s ago

  void setSpeedLimitSign();
  void giveFine();
  void resetFineGiven();

protected:
  void awake() override { instance = *this; }
  void update() override;
  // The player vehicle's speed in km/h (0 without one).
  virtual float currentSpeedKmh() const;

private:
  bool checksSpeed() const;
  void startWarning();
  void stopWarning();
};
