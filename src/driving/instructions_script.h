#pragma once
// The rules panel: a rule's icon, its name and a green plus or red minus amount, with a happy or
// angry face, shown for 2 s; every verdict goes on the rules channel for the results screen.

#include <functional>
#include <memory>
#include <string>

#include "core/game_event.h"
#include "driving/sprites_instructions.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "route/level_complete_ui_manager.h"

class GameControllerScript;

class InstructionsScript : public engine::Behaviour {
public:
  static inline engine::Ref<InstructionsScript> _instance;
  static constexpr float kShowSeconds = 2.0f;
  static constexpr float kReArmSeconds = 1.0f;
  static constexpr int kParkingHitScore = 20;
  static constexpr int kStuntFallScore = 20;

  engine::Ref<engine::GameObject> _panelInstructions;
  engine::Ref<platform::Text> _txtinstructions;
  engine::Ref<platform::Image> TrafficRuleImage;
  engine::Ref<platform::Image> EmojisBox;
  std::string HappyEmoji = "SmileySatisfied";
  std::string AngryEmoji = "SmileyAngry";
  SpritesInstructions spritesInstructions;
  engine::Ref<platform::AudioSource> _audioSource;
  engine::Ref<GameControllerScript> gameController;

  GameEventRef successRules;
  GameEventRef failedRules;
  std::shared_ptr<GameEventVRules> rulesEvent;

  int engineStartScore = 0, seatBeltScore = 0, leftBlinkerScore = 0, rightBlinkerScore = 0, stopSignScore = 0,
      trafficSignalScore = 0, wrongWayScore = 0, overSpeedScore = 0, doubleLineCrossScore = 0, pedestrainHitScore = 0,
      AiCarhitScore = 0, signBoardHitScore = 0, wiperScore = 0, trainPassedScore = 0, shipPassedScore = 0,
      headlightsScore = 0, overTakingScore = 0;

  bool parkingOnceHitBool = true; // a parking hit may be reported
  bool stuntsOnceHitBool = true;  // a stunt fall may be reported
  // The parking and stunt levels hand their hit responses in here when they exist.
  std::function<void(const engine::Collision&)> parkingModeController;
  std::function<void()> stuntsModeController;
  std::function<bool()> stuntLevelComplete;

  void CompletedRules(const std::string& sprite, const std::string& toState, int score);
  void FailedRules(const std::string& sprite, const std::string& toState, int score);
  // Hands a verdict to the results screen only (a rule the panel itself stays quiet about).
  void RecordVerdict(const std::string& sprite, const std::string& rule, bool followed);
  void ResetAndOffPanel();
  void CancellingAllInvoke() { cancelInvoke(); }
  void ResetCollisionDetectionParking();

  void OnGiveWay();
  void OnUnfollowGiveWay();
  void OnWrongWayFollowed();
  void OnDoubleLineCross();
  void OnTrainPass();
  void OnShipPass();
  void OnHeadLightsOn();
  void OnOverTaking();
  void OnStoppingInNonStopArea();
  void OnHitObjectParking(const engine::Collision& collision);
  void OnFallStunts();

  // Kept for the scenes' buttons and zones; they do nothing.
  void OnPressedWiperEngineFirst() {}
  void OnPressedWiperSeatBeltFirst() {}
  void OnEngineStart() {}
  void OnEngineLateStart() {}
  void OnSeatBeltOn() {}
  void OnSeatBeltOff() {}
  void OnFollowLeftBlinker() {}
  void OnUnFollowLeftBlinker() {}
  void OnFollowRightBlinker() {}
  void OnUnFollowRightBlinker() {}
  void OnStopSign() {}
  void OnNonStopSign() {}
  void OnTrafficSignalFollowed() {}
  void OnTrafficSignalUnFollowed() {}
  void OnSpeedUnFollowed() {}
  void OnWiperFollowRules() {}
  void OnWiperUnFollowRules() {}
  void OnHitPedestrain() {}
  void OnHitAICar() {}
  void OnHitsignBoard() {}

protected:
  void awake() override;
  void start() override;

private:
  void show(const std::string& sprite, const std::string& rule, int score, bool followed);
};
