#pragma once
// The hit counter of a multi-storey car park, fed by the rules panel: each obstacle touched
// once uses a chance, the green bar of the panel shows the chances left as a fraction, and the
// level fails a second after the last one. It also shows the prompt at the ramps: "Drive
// Upstairs" or "Drive Downstairs" with its arrow.

#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"

class GameControllerScript;
class TrafficRulesStartEngineSeatBelt;

class ParkingModeController : public engine::Behaviour {
public:
  static constexpr float kFailDelaySeconds = 1.0f;
  static constexpr float kMarkerRise = 1.5f;
  static constexpr float kMarkerTurnSeconds = 1.0f;

  engine::Ref<engine::GameObject> parkingCanvas;
  engine::Ref<platform::Text> chancesText;
  int hitsCount = 0;
  int totalHits = 5;
  engine::Ref<GameControllerScript> gameController;
  platform::MaterialRef onHitMaterial;
  engine::Ref<TrafficRulesStartEngineSeatBelt> trafficRulesStartEngineSeat;
  engine::Ref<engine::GameObject> DriveYAxis;
  engine::Ref<engine::GameObject> DriveUpArrow;
  engine::Ref<engine::GameObject> DriveDownArrow;
  engine::Ref<platform::Text> DriveYAxisText;
  engine::Ref<engine::VehicleChaseCamera> chaseCamera;
  engine::Ref<engine::Camera> mainCamera;
  bool isParkingMode = false;
  bool waitingForLevelComplete = false;
  engine::Ref<engine::GameObject> levelFinish; // held for designers
  engine::Response onParkingLevelStarted;
  engine::Response onHitResponse;
  std::vector<engine::Ref<engine::Collider>> hitsColliders;
  engine::TemplateRef collisionObject;

  void InititateMode();
  void GotHit(const engine::Collision& collision);
  void MakeAnimatedSequence(engine::GameObject& hitObject);
  void LevelFailed();
  void DriveUp();
  void DriveDown();

private:
  void showChances();
  void setGreen(float value);
  engine::GameObject* spawnMarker(const engine::Vec3& at);
};
