#include "driving/water_collision.h"

#include "core/game_controller_script.h"

waterCollision::~waterCollision() = default;

void waterCollision::start() {
  if (!gameManagerScript) gameManagerScript = GameControllerScript::instance;
}

void waterCollision::onTriggerEnter(engine::Collider& other) {
  // The vehicle's wheels and body parts may carry their own colliders: the tag is the vehicle's.
  engine::Rigidbody* body = other.attachedRigidbody();
  const bool player = other.compareTag("Player") || (body && body->compareTag("Player"));
  if (!player) return;
  engine::Log::info("collision with water");
  if (GameControllerScript* gc = gameManagerScript ? gameManagerScript.get() : GameControllerScript::instance.get())
    gc->ResetCar();
}
