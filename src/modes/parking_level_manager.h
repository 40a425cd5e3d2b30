#pragma once
// The parking controller of a gameplay level: it counts the obstacles the player's vehicle
// touches (each obstacle once), shows the remaining chances as "left/total", marks every hit
// obstacle with a marker that turns to the camera and shakes, and fails the level a second
// after the last chance is used. The parking destinations tell it when the vehicle is parked,
// after which nothing counts.

#include <string>
#include <vector>

#include "core/game_event.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"

class GameControllerScript;
class ParkingCameraSystem;

class ParkingLevelManager : public engine::Behaviour {
public:
  static constexpr float kFailDelaySeconds = 1.0f;
  static constexpr float kMarkerRise = 1.5f;         // metres above the contact point
  static constexpr float kMarkerTurnSeconds = 1.0f;  // the marker turns to the camera
  static constexpr float kMarkerShakeDelay = 2.0f;   // then waits
  static constexpr float kMarkerShakeSeconds = 2.0f; // and shakes its scale

  engine::Ref<GameControllerScript> gameController;
  engine::Ref<ParkingCameraSystem> cameraSystem;
  engine::Ref<engine::GameObject> parkingCanvas;
  engine::Ref<platform::Text> chancesText;
  engine::Ref<engine::GameObject> chancesGO;
  platform::MaterialRef onHitMaterial;
  engine::TemplateRef collisionObject; // the hit marker
  engine::Ref<engine::Camera> mainCamera;
  std::vector<engine::Ref<engine::GameObject>> toCloseOnParking;
  engine::Ref<engine::GameObject> gearButton; // held for the HUD; the counting does not use it
  engine::Ref<engine::GameObject> precisionParking;
  std::vector<engine::Ref<engine::Collider>> toIgnore;
  GameEventRef onHitObjectEvent;

  int totalHits = 5;
  bool isParkingMode = false;
  int hitsCount = 0;
  std::vector<engine::Ref<engine::Collider>> hitCols;
  bool waitingForLevelComplete = false;

  // Starts a parking level (called by the level flow when a level of mode 1 or 2 starts).
  void InititateMode();
  // The parking HUD follows the game state; outside a parking level it stays hidden.
  void ShowHideParkingCanvas(bool on);
  void GotHit(const engine::Collision& collision);
  void MakeAnimatedSequence(engine::GameObject& hitObject, const engine::Vec3& contactPoint);
  void LevelFailed();
  void AskForPrecision();
  void ClosePrecision();

  // The markers spawned so far (for the HUD and tests).
  const std::vector<engine::Ref<engine::GameObject>>& hitMarkers() const { return markers_; }

private:
  bool counted(const engine::Collider& c) const;
  bool ignored(const engine::Collider& c) const;
  void showChances();

  std::vector<engine::Ref<engine::GameObject>> markers_;
};

// "left/total": the chances still open over the chances the level allows (it can go below
// zero when further obstacles are hit in the second before the failure).
std::string parkingChancesText(int totalHits, int hitsCount);
