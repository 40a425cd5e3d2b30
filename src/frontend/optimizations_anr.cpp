/*
 * Sorts the device into a tier by its memory, stores each answer, and changes the quality level
 * only where it disagrees with the tier. Forcing low-end overwrites the stored answer, so later
 * unforced calls stay low-end too.
 */
#include "frontend/optimizations_anr.h"

#include <algorithm>

#include "core/pref_keys.h"
#include "platform/preference_store.h"
#include "platform/rendering.h"

namespace {

// The first answer wins: once the key exists, `now` is ignored.
bool decideOnce(std::string_view key, bool now) {
  auto& store = platform::PreferenceStore::instance();
  if (!store.hasKey(key)) store.setInt(key, now ? 1 : 0);
  return store.getInt(key) == 1;
}

} // namespace

bool OptimizationsANR::IsLowEnd() {
  return decideOnce(PrefKeys::kLowEnd, engine::Device::systemMemoryMB() < kLowEndBelowMB);
}

bool OptimizationsANR::IsHighEnd() {
  return decideOnce(PrefKeys::kHighEnd, engine::Device::systemMemoryMB() > kHighEndAboveMB);
}

void OptimizationsANR::applyQualityLevel(int level) {
  engine::QualitySettings::setLevel(level);
  // The engine gets the raw level but the renderer a clamped one, so 5 reaches it as 2.
  const int clamped = std::clamp(level, 0, 2);
  platform::QualitySettings::setLevel(static_cast<platform::QualityLevel>(clamped));
}

void OptimizationsANR::start() { applyDeviceTier(testingEditor); }

void OptimizationsANR::applyDeviceTier(bool forceLowEnd) {
  if (forceLowEnd) platform::PreferenceStore::instance().setInt(PrefKeys::kLowEnd, 1);
  if (forceLowEnd || IsLowEnd()) {
    if (engine::QualitySettings::level() != 0) applyQualityLevel(0);
    return;
  }
  // Only level 0 is raised; a higher level is kept.
  if (engine::QualitySettings::level() == 0) applyQualityLevel(1);
  if (IsHighEnd()) {
    engine::QualitySettings::setHardShadowsOnly(true);
    engine::QualitySettings::setVSyncCount(1);
  }
}
