/*
 * Keeps booleans as ints in the shared preference store and holds no state itself.
 */
#include "core/prefs_bool_utility.h"

#include "platform/preference_store.h"

namespace {
platform::PreferenceStore& store() { return platform::PreferenceStore::instance(); }
} // namespace

bool PrefsBoolUtility::SetBool(std::string_view name, bool value) { return store().setInt(name, value ? 1 : 0); }
bool PrefsBoolUtility::GetBool(std::string_view name) { return store().getInt(name, 0) == 1; }
// A stored 2 reads as false even when defaultValue is true.
bool PrefsBoolUtility::GetBool(std::string_view name, bool defaultValue) {
  return store().getInt(name, defaultValue ? 1 : 0) == 1;
}
