#pragma once
// Picks the signal head of the approach the player's vehicle is driving up to and hands it to
// the HUD's signal mirror, so the head the driver is about to meet shows beside the speed sign;
// with no approach ahead the mirror hides. Looks again a few times a second over the short list
// of the city's approaches (a couple of hundred), never over the scene's objects.

#include <vector>

#include "platform/engine.h"

class TrafficLightSystem;
class TrafficLightUI;

class SignalAheadMirror : public engine::Behaviour {
public:
  struct Approach {
    engine::Vec3 stopLine{0, 0, 0};
    engine::Vec3 heading{0, 0, 1}; // flat unit vector towards the junction
    float halfWidth = 0;           // across the lanes that stop at the line
    engine::Ref<TrafficLightSystem> head;
  };
  std::vector<Approach> approaches;
  // The HUD's mirror; when empty, the one the HUD announced (TrafficLightUI::hud) is taken.
  engine::Ref<TrafficLightUI> mirror;
  float reach = 70.0f;         // metres before a line that its head shows
  float lookInterval = 0.2f;   // seconds between looks
  float alignedAtLeast = 0.7f; // cosine between the vehicle's heading and the approach's

  // The approach a vehicle at `position` heading along `forward` is driving up to, or -1.
  int approachAhead(const engine::Vec3& position, const engine::Vec3& forward) const;
  int shownApproach() const { return shown_; }

protected:
  void update() override;

private:
  float sinceLook_ = 1e9f;
  int shown_ = -1;
};
