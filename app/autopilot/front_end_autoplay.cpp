#include "app/autopilot/front_end_autoplay.h"

#include "app/level_launch.h"
#include "core/game_controller_script.h"
#include "core/mts.h"
#include "core/progress_manager.h"
#include "core/vehicle_database.h"
#include "frontend/level_button.h"
#include "frontend/main_menu_script.h"
#include "frontend/mode_selection.h"

namespace app {

namespace {

// A screen just shown gets a moment to settle (its lists refresh on their first frames), as
// a player would look at it before pressing anything.
constexpr double kLookSeconds = 0.5;

const char* stepName(FrontEndAutoplay::Step s) {
  using S = FrontEndAutoplay::Step;
  switch (s) {
  case S::Boot: return "title screen";
  case S::MenuPlayScreen: return "menu play screen";
  case S::LevelScreen: return "level screen";
  case S::VehicleSelection: return "vehicle selection";
  case S::LoadingLevel: return "level loading";
  case S::Playing: return "level";
  case S::ReturningToMenu: return "return to the menu";
  case S::Done: return "menu";
  }
  return "?";
}

bool isGameplayScene(int buildIndex) {
  return buildIndex == MTS::GAMESCENE_INDEX || buildIndex == MTS::OPTIMIZEDGAMESCENE_INDEX;
}

// The career level a player would pick next: the first one unlocked and not yet cleared.
LevelButton* nextCareerLevel(const ModeSelection& modes) {
  LevelButton* best = nullptr;
  for (const auto& ref : modes.levelButtons) {
    LevelButton* b = ref.get();
    if (!b || b->modeType != ModeType::Career) continue;
    if (!ProgressManager::GetLevelUnlocked(b->buildIndexOfLevel) ||
        ProgressManager::GetLevelCompleted(b->buildIndexOfLevel))
      continue;
    if (!best || b->buildIndexOfLevel < best->buildIndexOfLevel) best = b;
  }
  return best;
}

int careerMode(const ModeSelection& modes) {
  for (std::size_t i = 0; i < modes.ModesButtons.size(); ++i)
    if (modes.ModesButtons[i].modeType == ModeType::Career) return static_cast<int>(i);
  return -1;
}

} // namespace

double FrontEndAutoplay::secondsOnStep() const { return engine::Time::realtimeSinceStartup() - stepStart_; }

void FrontEndAutoplay::enter(Step s) {
  step_ = s;
  stepStart_ = engine::Time::realtimeSinceStartup();
}

void FrontEndAutoplay::giveUp(const std::string& why) {
  engine::Log::error(std::string("Autoplay: gave up at the ") + stepName(step_) + ": " + why);
  result_ = 1;
  step_ = Step::Done;
  if (quitWhenDone_) engine::Application::quit();
}

void FrontEndAutoplay::sceneLoaded(int buildIndex) {
  if (step_ == Step::Done) return;
  if (buildIndex == MTS::STARTINGSCENE_INDEX) {
    boot_ = engine::findObjectOfType<StartingSceneGDPR>();
    enter(Step::Boot);
    return;
  }
  if (buildIndex == MTS::MAINMENU_INDEX) {
    if (step_ == Step::ReturningToMenu || step_ == Step::Playing) {
      engine::Log::info("Autoplay: back in the menu");
      result_ = autoplayResult();
      if (result_ == 3) { // the level went back to the menu before it ended
        engine::Log::error("Autoplay: the level closed before it was cleared or failed");
        result_ = 1;
      }
      step_ = Step::Done;
      if (quitWhenDone_) engine::Application::quit();
    } else {
      enter(Step::MenuPlayScreen);
    }
    return;
  }
  // Other scenes are parts the level adds to itself (its city, say).
  if (!isGameplayScene(buildIndex)) return;
  if (step_ == Step::LoadingLevel) {
    enter(Step::Playing);
    attachPending_ = true; // on the next frame, inside the level's scene
    return;
  }
  giveUp("scene " + std::to_string(buildIndex) + " (" + engine::SceneManager::nameOf(buildIndex) +
         ") opened unexpectedly");
}

void FrontEndAutoplay::beginFrame() {
  if (step_ == Step::Done) return;
  const double limit = step_ == Step::Playing ? kLevelSeconds : kScreenSeconds;
  if (secondsOnStep() > limit) {
    giveUp("nothing happened for " + std::to_string(static_cast<int>(limit)) + " s");
    return;
  }
  switch (step_) {
  case Step::Boot: answerConsent(); break;
  case Step::MenuPlayScreen: onMenuPlayScreen(); break;
  case Step::LevelScreen: onLevelScreen(); break;
  case Step::VehicleSelection: onVehicleSelection(); break;
  case Step::Playing: startPlaying(); break;
  case Step::LoadingLevel:
  case Step::ReturningToMenu:
  case Step::Done: break;
  }
}

// On the first run the consent panel waits for an answer (from the boot scene's first frame
// on); later runs hand over by themselves.
void FrontEndAutoplay::answerConsent() {
  StartingSceneGDPR* boot = boot_.get();
  if (!boot || !boot->waitingForConsent()) return;
  boot->GivePermission(true);
  engine::Log::info("Autoplay: consent answered");
}

void FrontEndAutoplay::onMenuPlayScreen() {
  MainMenuScript* menu = MainMenuScript::instance.get();
  if (!menu || secondsOnStep() < kLookSeconds || menu->state() != MainMenuScript::MainMenuState::PlayScreen) return;
  engine::Log::info("Autoplay: menu play screen");
  menu->playScreenOptions(4); // the play button
  careerOpened_ = false;
  enter(Step::LevelScreen);
}

void FrontEndAutoplay::onLevelScreen() {
  MainMenuScript* menu = MainMenuScript::instance.get();
  if (!menu || secondsOnStep() < kLookSeconds) return;
  ModeSelection* modes = menu->modeSelection.get();
  if (!modes) return giveUp("the menu has no level screen");
  if (!careerOpened_) { // the mode bar first: its career button opens the career's level list
    const int career = careerMode(*modes);
    if (career < 0) return giveUp("the level screen has no career mode");
    modes->ModeButtonClick(career);
    careerOpened_ = true;
    enter(Step::LevelScreen);
    return;
  }
  LevelButton* button = nextCareerLevel(*modes);
  if (!button) return giveUp("every career level is cleared or locked");
  level_ = button->buildIndexOfLevel;
  engine::Log::info("Autoplay: level screen, choosing level " + std::to_string(level_));
  button->LevelClicked();
  vehiclePresses_ = 0;
  enter(Step::VehicleSelection);
}

// Turns the showroom to a vehicle the player owns (one press a frame), then drives off.
void FrontEndAutoplay::onVehicleSelection() {
  MainMenuScript* menu = MainMenuScript::instance.get();
  if (!menu) return;
  using State = MainMenuScript::MainMenuState;
  if (menu->state() == State::LoadingScreen) { // a small device goes on by itself
    engine::Log::info("Autoplay: vehicle selection");
    enter(Step::LoadingLevel);
    return;
  }
  if (menu->state() != State::VehicleSelectionScreen || secondsOnStep() < kLookSeconds) return;
  VehicleDatabase* vehicles = menu->database.get();
  const int count = vehicles ? static_cast<int>(vehicles->allVehicles.size()) : 0;
  if (vehicles && !ProgressManager::GetUnlockedVehicle(vehicles->counter)) {
    if (++vehiclePresses_ > count) return giveUp("the player owns no vehicle");
    menu->carSelectionOptions(3); // next vehicle
    return;
  }
  engine::Log::info("Autoplay: vehicle selection");
  menu->carSelectionOptions(1); // drive
  if (menu->state() != State::LoadingScreen) return giveUp("the drive button did not start the level");
  enter(Step::LoadingLevel);
}

void FrontEndAutoplay::startPlaying() {
  if (!attachPending_) return;
  attachPending_ = false;
  engine::Log::info("Autoplay: playing level " + std::to_string(ProgressManager::GetSelectedLevel()));
  if (ProgressManager::GetSelectedLevel() != level_)
    return giveUp("level " + std::to_string(ProgressManager::GetSelectedLevel()) + " opened instead of level " +
                  std::to_string(level_));
  if (!attachAutopilot(true, [this] { leaveLevel(); })) giveUp("the autopilot has no route for this level");
}

// The results have been shown: the dialogue's Menu button, or the pause menu's way back when
// the level did not reach a dialogue.
void FrontEndAutoplay::leaveLevel() {
  if (step_ != Step::Playing) return;
  enter(Step::ReturningToMenu);
  GameControllerScript* gc = GameControllerScript::instance.get();
  if (!gc) return giveUp("the level has no game controller");
  using State = GameControllerScript::GameState;
  if (gc->currentState == State::isLevelClear) {
    engine::Log::info("Autoplay: leaving through the clear dialogue's Menu button");
    gc->levelClearMenu(0);
  } else if (gc->currentState == State::isGameOver) {
    engine::Log::info("Autoplay: leaving through the failure dialogue's Menu button");
    gc->gameOverMenu(0);
  } else {
    engine::Log::info("Autoplay: leaving the level without a dialogue");
    gc->Menu();
  }
}

} // namespace app
