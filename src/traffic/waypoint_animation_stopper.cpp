/*
 * Ends a follower's walk on entering the trigger; a collider without a follower returns early, so
 * it neither fires the response nor uses up the trigger.
 */
#include "traffic/waypoint_animation_stopper.h"

#include "platform/animation.h"
#include "platform/paths.h"

void WaypointAnimationStopper::onTriggerEnter(engine::Collider& other) {
  auto* follower = other.gameObject().getComponent<platform::WaypointFollower>();
  if (!follower) return;
  if (auto* animator = other.gameObject().getComponent<platform::Animator>()) animator->setTrigger("Idle");
  toDoOnCitizenReachesBus.invoke();
  follower->setEnabled(false);
  if (auto* own = getComponent<engine::Collider>()) own->setEnabled(false);
}
