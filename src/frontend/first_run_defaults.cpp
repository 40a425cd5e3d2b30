/*
 * Fills in absent settings without touching stored ones, and gives the welcome gift once.
 */
#include "frontend/first_run_defaults.h"

#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "platform/preference_store.h"

bool FirstRunDefaults::apply() {
  auto& store = platform::PreferenceStore::instance();
  if (!store.hasKey(PrefKeys::kSound)) store.setInt(PrefKeys::kSound, 1);
  if (!store.hasKey(PrefKeys::kMusic)) store.setInt(PrefKeys::kMusic, 1);
  if (!store.hasKey(PrefKeys::kVibrations)) store.setInt(PrefKeys::kVibrations, 1);
  if (store.hasKey(PrefKeys::kFirstTime)) return false;
  // MainMenuScript::start() tests the same key, so whichever runs first gives the gift and the
  // other skips it.
  store.setInt(PrefKeys::kFirstTime, 1);
  ProgressManager::IncreaseCash(kWelcomeCash);
  ProgressManager::SetUnlockedVehicle(0);
  return true;
}
