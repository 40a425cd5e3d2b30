// Haptics by game moment: each operation plays its pulse only while "Vibrations" is 1 (absent
// or 0 plays nothing), and the bus's hits in the gameplay scene are felt.

#include <gtest/gtest.h>
#include <optional>

#include "core/pref_keys.h"
#include "driving/impact_feedback.h"
#include "platform/haptics.h"
#include "platform/preference_store.h"
#include "services/device_vibration_controller.h"
#include "support/engine_test.h"
#include "support/gameplay_fixture.h"

using namespace engine;
using platform::HapticsFacility;
using platform::HapticType;

namespace {

// Checks haptics at three levels: the controller's operations, the rumble callback beneath them,
// and a bus hit in the gameplay scene. The operations are gated by a preference, so the first
// fixture installs its own in-memory store. What was played is read back from HapticsFacility's
// journal, which is static state shared by the tests, so it is cleared around each test and again
// before each measured step.
class DeviceVibrationTest : public testing_support::EngineTest {
protected:
  DeviceVibrationTest() {
    platform::PreferenceStore::install(&store);
    HapticsFacility::clearPlayed();
  }
  ~DeviceVibrationTest() override {
    // The engine sits in the base class and is torn down after this body and after the store
    // member is gone, so the installed pointer has to be dropped here.
    platform::PreferenceStore::install(nullptr);
    HapticsFacility::clearPlayed();
  }
  platform::PreferenceStore store;
};

TEST_F(DeviceVibrationTest, EachMomentPlaysItsPulseOnlyWithVibrationOn) {
  auto& v = GameObject::create("Haptics").addComponent<DeviceVibrationController>();
  struct Moment {
    void (*op)(DeviceVibrationController&); // plain functions: the sanitizer misreads member pointers
    // True for a pulse without a type; the type given beside it is then a filler and is not
    // compared.
    bool plain;
    HapticType type;
  };
  const Moment moments[] = {
      {[](DeviceVibrationController& c) { c.HapticOnSuccess(); }, false, HapticType::Success},
      {[](DeviceVibrationController& c) { c.HapticOnFailure(); }, false, HapticType::Failure},
      {[](DeviceVibrationController& c) { c.HapticOnCollission(); }, false, HapticType::MediumImpact},
      {[](DeviceVibrationController& c) { c.HapticOnTouchReleasedOrBrake(); }, false, HapticType::SoftImpact},
      {[](DeviceVibrationController& c) { c.HapticOnGearChange(); }, false, HapticType::SoftImpact},
      {[](DeviceVibrationController& c) { c.HapticOnSpeedBump(); }, false, HapticType::LightImpact},
      {[](DeviceVibrationController& c) { c.SimpleVibrate(); }, true, HapticType::Selection},
  };
  // The absent case must come first, since the store keeps whatever a later pass writes. The 2
  // shows that only exactly 1 switches vibration on, not just any non-zero value.
  for (const std::optional<int> setting :
       {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{2}, std::optional<int>{1}}) {
    if (setting) store.setInt(PrefKeys::kVibrations, *setting);
    HapticsFacility::clearPlayed();
    for (const Moment& m : moments) m.op(v);
    const bool on = setting == 1;
    // Fatal on a mismatch, because the loop below indexes the journal by the position in moments.
    ASSERT_EQ(HapticsFacility::played().size(), on ? std::size(moments) : 0u)
        << "Vibrations " << (setting ? std::to_string(*setting) : "absent");
    if (!on) continue;
    for (std::size_t i = 0; i < std::size(moments); ++i) {
      EXPECT_EQ(HapticsFacility::played()[i].plain, moments[i].plain) << i;
      if (!moments[i].plain) {
        EXPECT_EQ(HapticsFacility::played()[i].type, moments[i].type) << i;
      }
      EXPECT_GT(HapticsFacility::played()[i].pulse.milliseconds, 0) << i;
    }
  }
}

TEST_F(DeviceVibrationTest, TheWindowsRumbleFeelsEveryPulse) {
  int felt = 0;
  float strongest = 0;
  // The callback holds references to the two locals, so it must be removed before this test
  // returns.
  HapticsFacility::setRumble([&](const HapticsFacility::Pulse& p) {
    ++felt;
    strongest = std::max(strongest, p.lowStrength);
  });
  HapticsFacility::play(HapticType::HeavyImpact);
  HapticsFacility::vibrate();
  HapticsFacility::setRumble(nullptr);
  HapticsFacility::play(HapticType::HeavyImpact); // recorded, felt by nobody
  EXPECT_EQ(felt, 2);
  EXPECT_FLOAT_EQ(strongest, HapticsFacility::pulseFor(HapticType::HeavyImpact).lowStrength);
  // The journal counts the play made after the callback was removed, so it holds 3 where felt
  // stays at 2.
  EXPECT_EQ(HapticsFacility::played().size(), 3u);
}

class GameplayHapticsTest : public testing_support::GameplaySceneFixture {};

TEST_F(GameplayHapticsTest, AHardHitOfTheBusIsFeltWithVibrationOn) {
  for (const int setting : {0, 1}) {
    store.setInt(PrefKeys::kVibrations, setting);
    play(0);
    ImpactFeedback* impact = findObjectOfType<ImpactFeedback>();
    ASSERT_NE(impact, nullptr);
    // Drops anything recorded while the scene came up, so that only the two impacts below are
    // counted.
    HapticsFacility::clearPlayed();
    impact->impact(impact->minimumSpeed + 6.0f);
    impact->impact(impact->minimumSpeed * 0.5f); // a scrape: no shake, nothing felt
    EXPECT_EQ(HapticsFacility::played().size(), setting == 1 ? 1u : 0u) << "Vibrations " << setting;
    if (setting == 1) {
      EXPECT_EQ(HapticsFacility::played().front().type, HapticType::MediumImpact);
    }
  }
}

} // namespace
