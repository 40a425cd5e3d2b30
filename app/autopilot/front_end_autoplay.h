#pragma once
// Plays the game the way a player starts it: answers the consent question, walks the menu's
// screens to the first career level still to be cleared, lets the autopilot drive it, and
// returns to the menu through the results dialogue. It follows the game from scene load to
// scene load, looking things up once per load, and gives up when a screen takes too long.

#include <string>

#include "frontend/starting_scene_gdpr.h"
#include "platform/engine.h"

namespace app {

class FrontEndAutoplay : public engine::EngineModule {
public:
  // Game time one menu screen or scene hand-over may take before the run gives up.
  static constexpr double kScreenSeconds = 60.0;
  // Game time the level itself may take; the autopilot's own watchdog usually ends it sooner.
  static constexpr double kLevelSeconds = 1800.0;

  enum class Step { Boot, MenuPlayScreen, LevelScreen, VehicleSelection, LoadingLevel, Playing, ReturningToMenu, Done };

  // `quitWhenDone`: the game quits once back in the menu (and when it gives up).
  explicit FrontEndAutoplay(bool quitWhenDone) : quitWhenDone_(quitWhenDone) {}

  // 0 cleared, 1 failed or given up, 3 not finished yet.
  int result() const { return result_; }
  Step step() const { return step_; }

  void beginFrame() override;
  void sceneLoaded(int buildIndex) override;

private:
  void enter(Step s);
  void giveUp(const std::string& why);
  void answerConsent();
  void onMenuPlayScreen();
  void onLevelScreen();
  void onVehicleSelection();
  void startPlaying();
  void leaveLevel();
  double secondsOnStep() const;

  bool quitWhenDone_;
  Step step_ = Step::Boot;
  double stepStart_ = 0;
  int result_ = 3;
  int level_ = -1;
  int vehiclePresses_ = 0;
  bool careerOpened_ = false;
  bool attachPending_ = false;
  engine::Ref<StartingSceneGDPR> boot_;
};

} // namespace app
