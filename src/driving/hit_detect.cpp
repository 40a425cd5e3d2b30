/*
 * Filters the vehicle's contacts by tag, flag and level, passes those in the two parking modes to
 * the feedback, the parking manager and the rules panel in turn, then ignores contacts for a
 * second.
 */
#include "driving/hit_detect.h"

#include "core/game_controller_script.h"
#include "driving/instructions_script.h"
#include "modes/parking_level_manager.h"
#include "platform/physics.h"
#include "route/mm_all_feedbacks_manager.h"

hitDetect::~hitDetect() = default;

void hitDetect::onCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject;
  if (dontDetect || !other || other->compareTag("Luggage")) return;
  // Spline traffic (which a touch would stop) does not drive in these levels; traffic cars
  // count as obstacles like anything else.
  if (other->compareTag("Ground") || !isAllowHit) return;
  GameControllerScript* gc = GamecontrollerScript.get();
  if (!gc || !gc->level) return;
  const ModeType mode = gc->level->currentModeType;
  if (mode == ModeType::EasyParking || mode == ModeType::HardParking) {
    if (auto* feedbacks = MMAllFeedBacksManager::instance.get()) feedbacks->TruckHitFeedback.play();
    if (parkingLevelManager) parkingLevelManager->GotHit(collision);
    // The panel keeps a re-arm flag of its own and may ignore a hit that the manager received.
    if (auto* rules = InstructionsScript::_instance.get()) rules->OnHitObjectParking(collision);
  }
  // Outside the mode check, so the pause also starts in other modes.
  isAllowHit = false;
  invoke("allowHit", kRearmSeconds, [this] { allowHit(); });
}
