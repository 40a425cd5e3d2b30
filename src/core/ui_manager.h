#pragma once
// The score-and-health display of overtaking play: overtaking points that double up while the
// overtakes come within 2 s of each other, violation messages, and a health bar whose end shows
// the game-over panel with the best score.

#include <string>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/ui.h"

class UIManager : public engine::Behaviour {
public:
  static inline engine::Ref<UIManager> instance;

  // Animated message objects.
  engine::Ref<engine::GameObject> trafficViolation;
  engine::Ref<engine::GameObject> overTakePointsTextRight;
  engine::Ref<engine::GameObject> overTakePointsTextLeft;
  engine::Ref<platform::Text> ScoreText;
  engine::Ref<platform::Text> GameOverScoreText;
  engine::Ref<platform::Text> GameOverHigestScoreText;
  engine::Ref<platform::Slider> healthBar;
  engine::Ref<engine::GameObject> GameOvePanel;

  // Run-time.
  int score = 0;
  int overTakePointsMultiplyer = 1;
  float timeRemaining = 2.0f;
  bool timerIsRunning = false;
  bool letWaitDecreaseHealth = false;

  void showOverTakePointsRight();
  void showOverTakePointsLeft();
  void AddScore(int points);
  void resetOverTakeCountDownTimer();
  void showViolationMessage(const std::string& msg);
  // Ignored while a previous decrease is waiting out its waitTime.
  void decreaseHealth(float value, float waitTime);
  void checkHealt();
  void restart();
  void GoToMainMenu();

protected:
  void awake() override;
  void start() override;
  void update() override;

private:
  struct Message {
    engine::Ref<platform::Text> text;
    engine::Ref<platform::Animator> animator;
  };
  static Message partsOf(const engine::Ref<engine::GameObject>& o);
  void showOverTakePoints(const Message& message, const char* state);

  Message violation_, right_, left_;
};
