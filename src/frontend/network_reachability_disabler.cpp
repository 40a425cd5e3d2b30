/*
 * Checks the network only on enabling; a later connection does not bring the object back by
 * itself.
 */
#include "frontend/network_reachability_disabler.h"

void NetworkReachabilityDisabler::onEnable() {
  if (!engine::Device::networkReachable()) gameObject().setActive(false);
}
