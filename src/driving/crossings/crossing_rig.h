#pragma once
// Moves a crossing's parts from its zone's closing: the barrier booms swing down and up, the
// lamp pairs flash in turn, a bridge's leaves lift and lower, and the train or the ship runs
// along its line. The train shows only between the two sheds' back walls, so it comes out of
// one and goes into the other; train and ship go the other way on each closing.

#include <vector>

#include "platform/engine.h"

class CrossingZone;

class CrossingRig : public engine::Behaviour {
public:
  static constexpr float kFlashHz = 1.5f;
  static constexpr float kBoomUpDegrees = 84.0f;
  static constexpr float kLeafUpDegrees = 78.0f;

  struct Boom {
    engine::Ref<engine::Transform> pivot; // the boom lies along the pivot's +x; it rises about +z
    float yaw = 0;                        // the pivot's own turn on its post
  };
  struct LampPair {
    engine::Ref<engine::GameObject> left, right; // the lit lenses
  };
  struct Car {
    engine::Ref<engine::GameObject> object;
    float behindHead = 0; // metres from the train's head to this car's centre
    float halfLength = 0;
  };

  engine::Ref<CrossingZone> zone;
  std::vector<Boom> booms;
  std::vector<LampPair> lamps;
  std::vector<Boom> leaves;                                     // a bridge's leaves, lifting like the booms
  std::vector<engine::Ref<engine::GameObject>> showWhileLifted; // the open water under a lifted deck
  // The line the train or ship runs on: from `lineStart` along `lineDirection` for `lineLength`.
  engine::Vec3 lineStart{0, 0, 0};
  engine::Vec3 lineDirection{1, 0, 0};
  float lineLength = 0;
  std::vector<Car> cars; // the train, head first; or the ship alone
  bool ship = false;     // sails end to end between the deck's lifting and lowering
  float liftShare = 0;   // share of the passage the leaves take to lift (and to lower)
  float shipMargin = 0;  // metres from each end of the line where the ship lies at rest

  // 0 .. 1: how far the leaves are lifted now.
  float leafLift() const;
  // Metres along the line of the head of the train or of the ship's centre.
  float headAlongLine() const;

protected:
  void update() override;

private:
  void placeCar(const Car& car, float centreAlong, bool forward);
};
