// The first-run settings and gift, written once whichever screen comes first.

#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "frontend/first_run_defaults.h"
#include "frontend/frontend_fixture.h"

namespace {

class FirstRunDefaultsTest : public testing_support::FrontEndTest {};

TEST_F(FirstRunDefaultsTest, AFreshInstallGetsSoundMusicVibrationAndTheGiftOnce) {
  EXPECT_TRUE(FirstRunDefaults::apply());
  // The default of -1 tells a stored setting from a missing key.
  EXPECT_EQ(store.getInt(PrefKeys::kSound, -1), 1);
  EXPECT_EQ(store.getInt(PrefKeys::kMusic, -1), 1);
  EXPECT_EQ(store.getInt(PrefKeys::kVibrations, -1), 1);
  // The gift is this cash together with vehicle 0; vehicle 1 stays locked.
  EXPECT_EQ(ProgressManager::GetCash(), 5000);
  EXPECT_TRUE(ProgressManager::GetUnlockedVehicle(0));
  EXPECT_FALSE(ProgressManager::GetUnlockedVehicle(1));

  // The second call returns false and adds nothing: the cash stays at 5000 instead of reaching
  // 10000.
  EXPECT_FALSE(FirstRunDefaults::apply());
  EXPECT_EQ(ProgressManager::GetCash(), 5000) << "the gift is given once";
}

TEST_F(FirstRunDefaultsTest, ChoicesThePlayerMadeAreKept) {
  store.setInt(PrefKeys::kSound, 0);
  store.setInt(PrefKeys::kMusic, 0);
  store.setInt(PrefKeys::kVibrations, 0);
  // With this flag at 1 the defaults count as already applied, so apply() changes nothing: the
  // zeros stay, and vehicle 0 is not given either.
  store.setInt(PrefKeys::kFirstTime, 1);
  store.setInt(PrefKeys::kCash, 120);
  EXPECT_FALSE(FirstRunDefaults::apply());
  EXPECT_EQ(store.getInt(PrefKeys::kSound), 0);
  EXPECT_EQ(store.getInt(PrefKeys::kMusic), 0);
  EXPECT_EQ(store.getInt(PrefKeys::kVibrations), 0);
  EXPECT_EQ(ProgressManager::GetCash(), 120);
  EXPECT_FALSE(ProgressManager::GetUnlockedVehicle(0));
}

} // namespace
