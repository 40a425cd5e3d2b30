#pragma once
// The running points of a level, shown on the text of its own object. Other parts of the game
// add and subtract through it.

#include "platform/engine.h"
#include "platform/ui.h"

class PointsController : public engine::Behaviour {
public:
  static inline engine::Ref<PointsController> instance;

  engine::Ref<platform::Text> myPointsText;
  int myPoints = 500; // until the engine start sets the level's starting points

  void setStartingPoints(int points);
  void IncPoints(int points);
  // No lower bound: points may go below 0.
  void DecPoints(int points);
  // Writes myPoints as decimal text.
  void setPoints();

protected:
  void awake() override;
  void start() override;
};
