#pragma once
// The bus's passenger bookkeeping: the seated-passenger models, the paths from a stop into the
// bus and out of it (handed out in turn across all stops of the level), the door animation and
// the door effects. The seat count is read by the brake fine and the passengers' gauges.

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/paths.h"

class PassengerEnterExitController : public engine::Behaviour {
public:
  static inline engine::Ref<PassengerEnterExitController> instance;

  // Settings.
  std::vector<engine::Ref<engine::GameObject>> PassengersList; // seat models in seat order
  std::vector<engine::Ref<platform::WaypointPath>> pathEnterList;
  std::vector<engine::Ref<platform::WaypointPath>> pathExitList;
  engine::Ref<platform::Animator> DoorAnimator;
  std::string MyDoorOpenAnimName = "DoorOpen";
  std::string MyDoorCloseAnimName = "DoorClose";
  std::vector<engine::Ref<engine::Transform>> psngrEnterExitParticlePos;
  engine::TemplateRef passengerEnterParticle;
  engine::TemplateRef passengerExitParticle;
  // The fire truck's water-throwing sequence; played as a designer-bound response until the
  // platform has a timeline sequencer.
  engine::Response playableDirectorOfTruckWaterThrowing;

  // Run-time.
  int TotalPassengerSittingInBus = 0;
  int rno1 = -1;
  int rno2 = -1;

  void OpenDoor(float delay);
  void CloseDoor(float delay);
  void enableAnyPassenger();
  void disableAnyPassenger();
  // The next path in list order (the first after the last); empty for an empty list.
  platform::WaypointPath* giveRandomEnterInBus();
  platform::WaypointPath* giveRandomExitFromBus();
  void createEnterParticle();
  void createExitParticle();

protected:
  // The hooks stay in the header so that users of the seat count alone need no more.
  void awake() override { instance = this; }
  void update() override { refreshSeatText(); }

private:
  void refreshSeatText();
  void createParticle(const engine::TemplateRef& effect);
};
