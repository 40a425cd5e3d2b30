/*
 * Matches the player's position and heading against the stop lines on the ground plane. update()
 * limits how often the search runs and keeps the last answer in shown_, so the HUD hears only of
 * changes; approachAhead() does the scan and alters no state.
 */
#include "traffic/signal_ahead_mirror.h"

#include <cmath>

#include "platform/vehicle_physics.h"
#include "traffic/traffic_light_system.h"
#include "traffic/traffic_light_ui.h"

int SignalAheadMirror::approachAhead(const engine::Vec3& position, const engine::Vec3& forward) const {
  int best = -1;
  float bestDistance = reach;
  for (std::size_t i = 0; i < approaches.size(); ++i) {
    const Approach& a = approaches[i];
    // A head that is switched off (its junction's signals are out) has nothing to show.
    if (const TrafficLightSystem* h = a.head.get(); h && !h->redLightBool && !h->yellowLightBool && !h->greenLightBool)
      continue;
    const float dx = a.stopLine.x - position.x, dz = a.stopLine.z - position.z;
    const float ahead = dx * a.heading.x + dz * a.heading.z; // metres still to go to the line
    const float across = dx * a.heading.z - dz * a.heading.x;
    // bestDistance starts at reach and shrinks with each match, so one test covers both range and
    // nearest. With a line at x 0, z 100 heading +z and a vehicle at x 3, z 60, ahead is 40 and
    // across is -3, which passes if halfWidth is at least 2.
    if (ahead < 0 || ahead > bestDistance || std::fabs(across) > a.halfWidth + 1.0f) continue;
    if (forward.x * a.heading.x + forward.z * a.heading.z < alignedAtLeast) continue;
    best = static_cast<int>(i);
    bestDistance = ahead;
  }
  return best;
}

void SignalAheadMirror::update() {
  sinceLook_ += engine::Time::deltaTime();
  if (sinceLook_ < lookInterval) return;
  sinceLook_ = 0;
  if (!mirror) mirror = TrafficLightUI::hud;
  TrafficLightUI* ui = mirror.get();
  // Returns before shown_ changes, so the pick is still sent once a mirror exists.
  if (!ui) return;
  const engine::VehiclePhysics* vehicle = engine::VehiclePhysics::playerVehicle();
  const int ahead = vehicle ? approachAhead(vehicle->transform().position(), vehicle->transform().forward()) : -1;
  if (ahead == shown_) return;
  shown_ = ahead;
  if (ahead < 0)
    ui->ToggleLights(false, nullptr);
  else
    ui->ToggleLights(true, approaches[static_cast<std::size_t>(ahead)].head.get());
}
