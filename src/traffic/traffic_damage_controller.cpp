/*
 * Counts hits down from maxHealth, mirrors the count in the bar and raises onLevelFailed when it
 * runs out; start() fills the bar and, a real second later, a routine finds the player's vehicle
 * and turns its damage on.
 */
#include "traffic/traffic_damage_controller.h"

#include <algorithm>

void TrafficDamageController::start() {
  currentHealth = maxHealth;
  if (healthBar) healthBar->setFillAmount(1.0f);
  if (healthBarHolder) healthBarHolder->setActive(true);
  startRoutine(EnableDamage());
}

engine::Routine TrafficDamageController::EnableDamage() {
  co_await engine::waitRealSeconds(1.0f);
  bus = engine::VehiclePhysics::findPlayerInScene();
  if (bus) bus->useDamage = true;
}

engine::Routine TrafficDamageController::ShowDamage() {
  if (damageImage) damageImage->setActive(true);
  co_await engine::waitRealSeconds(2.0f);
  if (damageImage) damageImage->setActive(false);
}

void TrafficDamageController::TakeDamage() {
  currentHealth -= 1.0f;
  // With maxHealth 4 the first hit leaves 3 and fills 0.75; a zero maximum shows an empty bar
  // instead of dividing.
  if (healthBar) healthBar->setFillAmount(maxHealth > 0.0f ? std::max(0.0f, currentHealth / maxHealth) : 0.0f);
  // A hit during the flash starts a whole flash of its own.
  stopRoutine(showing_);
  showing_ = startRoutine(ShowDamage());
  if (currentHealth <= 0.0f) onLevelFailed.invoke();
}
