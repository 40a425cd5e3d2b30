/*
 * Turns overtakes into points and damage into a shrinking health bar. Each overtake shows its
 * points, adds them to the score and reopens a 2 s window in which the next one is worth more;
 * update closes the window. Damage goes through decreaseHealth to checkHealt, which ends the run
 * by stopping time once the bar is empty.
 */
#include "core/ui_manager.h"

#include "core/mts.h"
#include "core/pref_keys.h"
#include "platform/preference_store.h"
#include "route/mm_all_feedbacks_manager.h"

void UIManager::awake() { instance = this; }

UIManager::Message UIManager::partsOf(const engine::Ref<engine::GameObject>& o) {
  Message m;
  // A missing object gives an empty Message, whose null parts the callers test before use.
  if (!o) return m;
  m.text = o->getComponentInChildren<platform::Text>(true);
  m.animator = o->getComponentInChildren<platform::Animator>(true);
  return m;
}

void UIManager::start() {
  // Undoes the zero time scale that checkHealt leaves behind, so a reloaded scene runs again.
  engine::Time::setTimeScale(1.0f);
  score = 0;
  violation_ = partsOf(trafficViolation);
  right_ = partsOf(overTakePointsTextRight);
  left_ = partsOf(overTakePointsTextLeft);
}

void UIManager::update() {
  if (!timerIsRunning) return;
  if (timeRemaining > 0.0f) {
    timeRemaining -= engine::Time::deltaTime();
    return;
  }
  timeRemaining = 0.0f;
  // The window has lapsed without another overtake, so the next one is worth 100 again.
  overTakePointsMultiplyer = 1;
  timerIsRunning = false;
}

void UIManager::showOverTakePoints(const Message& message, const char* state) {
  if (auto* feedbacks = MMAllFeedBacksManager::instance.get()) feedbacks->CheckPointFeedback.play();
  // Read before the reset below raises the multiplier: overtakes in quick succession give 100,
  // 200, 300 and so on.
  const int points = overTakePointsMultiplyer * 100;
  if (message.text) message.text->setText(std::to_string(points));
  if (message.animator) message.animator->play(state);
  AddScore(points);
  resetOverTakeCountDownTimer();
}

void UIManager::showOverTakePointsRight() { showOverTakePoints(right_, "MsgAnimation"); }

void UIManager::showOverTakePointsLeft() { showOverTakePoints(left_, "MsgAnimation1"); }

// Besides restarting the window this raises the multiplier, so each call makes the next overtake
// worth 100 more.
void UIManager::resetOverTakeCountDownTimer() {
  timeRemaining = 2.0f;
  timerIsRunning = true;
  ++overTakePointsMultiplyer;
}

void UIManager::AddScore(int points) {
  score += points;
  if (ScoreText) ScoreText->setText("Score: " + std::to_string(score));
}

void UIManager::showViolationMessage(const std::string& msg) {
  if (violation_.text) violation_.text->setText(msg);
  if (violation_.animator) violation_.animator->play("ViolationMsg");
}

void UIManager::decreaseHealth(float value, float waitTime) {
  // A hit during the wait is dropped, not saved up for later.
  if (letWaitDecreaseHealth) return;
  if (healthBar) healthBar->setValue(healthBar->value() - value);
  showViolationMessage("Warning!");
  checkHealt();
  letWaitDecreaseHealth = true;
  invoke("letDecreaseHealthAgain", waitTime, [this] { letWaitDecreaseHealth = false; });
}

void UIManager::checkHealt() {
  if (!healthBar || healthBar->value() > 0.0f) return;
  auto& store = platform::PreferenceStore::instance();
  // The best score is stored before the panel text reads it back, so a new record is already shown
  // there.
  if (score > store.getInt(PrefKeys::kHighestScore)) store.setInt(PrefKeys::kHighestScore, score);
  if (GameOverScoreText) GameOverScoreText->setText("Score: " + std::to_string(score));
  if (GameOverHigestScoreText)
    GameOverHigestScoreText->setText("Highest Score: " + std::to_string(store.getInt(PrefKeys::kHighestScore)));
  if (GameOvePanel) GameOvePanel->setActive(true);
  engine::Time::setTimeScale(0.0f);
}

void UIManager::restart() { engine::SceneManager::reloadActiveScene(); }

// The main-menu button goes to the main menu (reloading the level here would be a second
// restart button).
void UIManager::GoToMainMenu() { engine::SceneManager::loadScene(MTS::MAINMENU_INDEX); }
