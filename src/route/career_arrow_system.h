#pragma once
// The career guidance: the 3D arrow riding above the bus, the minimap camera over it and the
// route line from the bus through the remaining checkpoints. It listens to the channel raised
// when the player vehicle is spawned and acts only in career levels.

#include <vector>

#include "core/game_event.h"
#include "platform/engine.h"
#include "platform/rendering.h"

class GameControllerScript;
class ArrowLookAt;

class CareerArrowSystem : public GameEventListenerMB {
public:
  static inline engine::Ref<CareerArrowSystem> instance;

  engine::Ref<GameControllerScript> controllerScript;
  engine::Ref<ArrowLookAt> arrow;
  engine::Vec3 positionOfArrow{0, 6, 0};
  engine::Vec3 positionOfMinimap{0, 80, 0};
  engine::Ref<engine::GameObject> minimapCamera;
  engine::Ref<platform::LineRenderer> rendererArrow;
  engine::Ref<engine::GameObject> finalDest;

  void OnEventRaised() override;
  void FindPlayer();
  void ArrowPointTo(engine::Transform& t);
  void ChangeTarget(const std::vector<engine::Ref<engine::Transform>>& list);
  void PointToFinalDest();

protected:
  void awake() override;
  void update() override;

private:
  bool career() const;
};
