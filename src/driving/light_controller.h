#pragma once
// The player vehicle's lights and sounds: indicators with their blink and 5 s cancels, hazard,
// headlights, brake and reverse lights by driving direction, the dashboard icons, and the horn,
// indicator, brake, reverse, lights-on and park sounds as 3D sources on the vehicle.

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/vehicle_physics.h"

class LightController : public engine::Behaviour {
public:
  // The player's indicator state.
  enum class IndState { LeftInd = 0, RightInd = 1, DoubleInd = 2, None = 3 };

  IndState indicatorState = IndState::None;

  // Dashboard icons (left arrow, right arrow, hazard, headlights), handed over by the level flow.
  engine::Ref<engine::GameObject> LeftIndImage;
  engine::Ref<engine::GameObject> RightIndImage;
  engine::Ref<engine::GameObject> DoubleIndImage;
  engine::Ref<engine::GameObject> FullLightsImage;

  // Lamp objects on the vehicle, switched by activating and deactivating them.
  std::vector<engine::Ref<engine::GameObject>> leftInd, rightInd, frontLights, BrakeLights, ReverseLights;

  // The vehicle on the same object (taken at creation when not set).
  engine::Ref<engine::VehiclePhysics> carController;

  // isLeft and isRight are read by the rule bar; each follows its indicator state.
  bool isLeft = false, isRight = false, isDouble = false;
  bool isLightOn = false;

  platform::AudioClipRef reverseClip, brakeClip, hornClip, indicatorClip, lightsOnClip, parkClip;
  // The last source created for each sound.
  engine::Ref<platform::AudioSource> reverseSource, brakeSource, hornSource, indicatorSource, lightsOnSource,
      parkSource;

  void leftIndOn();
  void rightIndOn();
  void doubleIndicators();
  void DisableIndicators();
  void DisableLeftIndicators();
  void DisableRightIndicators();
  void frontLightsToggle();
  void playHornSound();
  void playIndicatorSound();
  void playBrakeSound();
  void lightsOnSound();
  void handbrakeSound() {}
  void playParkSound();
  void playReverseSound();
  bool CheckDashboardImages() const;
  // The blink step, run every 0.3 s.
  void IndicatorFunction();

  // A new child object named audioName at this object's place with a 3D source of the clip.
  platform::AudioSource* CreateAudioSource(const std::string& audioName, float minDistance, float volume,
                                           const platform::AudioClipRef& audioClip, bool loop, bool playNow,
                                           bool destroyAfterFinished);

protected:
  void awake() override;
  void start() override;
  void update() override;

private:
  static bool soundOn();
  static void setAll(const std::vector<engine::Ref<engine::GameObject>>& lamps, bool on);
  static bool firstActive(const std::vector<engine::Ref<engine::GameObject>>& lamps,
                          const engine::Ref<engine::GameObject>& fallback);
  static void setIcon(const engine::Ref<engine::GameObject>& icon, bool on);
  void setState(IndState s);
};
