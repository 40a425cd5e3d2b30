#pragma once
// The autopilot's parking manoeuvre: it brings the player's vehicle onto a parking spot along
// the spot's axis, forwards when the spot lies ahead and in reverse when it lies behind, holds
// the vehicle on the axis and lined up with the spot, creeps over the last metres and stops
// with the handbrake on the spot's centre.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace engine {
class VehiclePhysics;
}

namespace autopilot {

struct ParkingControls {
  float throttle = 0, brake = 0, steer = 0, handbrake = 0;
  // The gear to be in: the lever is moved while the vehicle stands.
  bool reverseGear = false;
  bool shiftNow = false;
};

// One frame of the manoeuvre, from where the vehicle stands relative to the spot; pure, so it
// can be checked without a scene.
struct ParkingPlan {
  float cruiseKmh = 7.0f;    // along the lane
  float creepKmh = 2.5f;     // over the last metres
  float creepMetres = 4.0f;  // where the creep starts
  float stopMetres = 0.25f;  // close enough: stop
  float lateralGain = 8.0f;  // degrees of heading wanted per metre off the axis
  float headingGain = 0.06f; // steer per degree of heading error

  // `along` is the signed distance to the spot centre in the direction the vehicle faces
  // (negative: behind it); `across` how far the vehicle stands right of the axis; `heading`
  // how far it is turned right of the axis (degrees); `speedKmh` unsigned; `reversing` whether
  // the reverse gear is in. The throttle drives in whichever gear is in.
  ParkingControls controls(float along, float across, float heading, float speedKmh, bool reversing) const;
  bool arrived(float along) const;
};

class ParkingPilot : public engine::Behaviour {
public:
  engine::Vec3 spotPosition{0, 0, 0};
  float spotYaw = 0;
  // Points to drive through (forwards) before the spot's own axis; each is passed when the
  // vehicle comes within `passMetres` of it.
  std::vector<engine::Vec3> approach;
  float passMetres = 2.0f;
  // Stood on the spot this long without the level ending (not lined up well enough), it backs
  // away along the axis by `retryMetres` and comes in again, at most `retries` times.
  float retryAfterSeconds = 2.0f;
  float retryMetres = 4.0f;
  int retries = 3;
  ParkingPlan plan;
  std::function<void()> startEngine;
  // True once the game has taken the vehicle as parked (the pilot then only holds it).
  std::function<bool()> parkedByGame;
  // Moves the gear lever (the HUD's forward/reverse lever) to reverse or forward.
  std::function<void(bool reverse)> selectReverse;
  float engineDelay = 1.0f;
  // Seconds after which the manoeuvre is given up.
  float timeLimit = 120.0f;
  std::function<void(const std::string&)> onGiveUp;

  bool parked() const { return parked_; }
  int retried() const { return retried_; }

protected:
  void update() override;

private:
  // The controls on the way to the next approach point.
  ParkingControls towardsApproach(engine::VehiclePhysics& v, const engine::Vec3& from, const engine::Vec3& to);

  size_t nextPoint_ = 0;
  engine::Vec3 segmentStart_{0, 0, 0};
  bool segmentStarted_ = false;
  float clock_ = 0;
  float standing_ = 0; // seconds stood on the spot
  bool backingOff_ = false;
  int retried_ = 0;
  bool engineRequested_ = false;
  bool parked_ = false;
  bool gaveUp_ = false;
  float traceTimer_ = 0;
};

} // namespace autopilot
