#pragma once
// The results screen of the clear dialogue: breaks the level down by remaining time, distance,
// passenger satisfaction, fines and running points, turns the total into cash and stores it.

#include <string>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"

class LevelClearController : public engine::Behaviour {
public:
  // One scored row: its points and the text shown for them.
  struct Row {
    int points = 0;
    std::string text;
  };
  static Row remainingTimeRow(float secondsLeft);
  static Row distanceRow(float kilometres);
  static Row satisfactionRow(float percent);
  static Row finesRow(int fines);
  // Cash for a total: 0 when the total is not positive.
  static int cashFor(int points);

  engine::Ref<platform::Text> myRemainingTimeText, timePointsText, distanceCoveredText, distancePointsText,
      satisfactionPoints, noOfFinesText, finePointsText, overallPointsText, totalPointsText, cashText;
  engine::Ref<platform::Image> satisfactionImage;

  int points = 0;
  int cash = 0; // what the screen awarded

  void setRemainingTimeValues();
  void setDistanceCoveredValues();
  void setPassengerSatisfactionValues();
  void setfinePoints();
  void setOverAllPoints();
  void SetTotalPointsAndCash();

protected:
  void start() override;
};
