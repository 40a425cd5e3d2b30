/*
 * Reads the reward amount again on each enable, so a changed stored value shows the next time;
 * 2000 is shown as "+ 2000".
 */
#include "core/reward_cash_text.h"

#include "core/pref_keys.h"
#include "core/text_format.h"
#include "platform/preference_store.h"

void RewardCashText::onEnable() {
  if (!text)
    if (auto* own = getComponent<platform::Text>()) text = own;
  if (!text) return;
  const int reward =
      platform::PreferenceStore::instance().getInt(PrefKeys::kRewardedAdMultiple, PrefKeys::kRewardedAdMultipleDefault);
  text->setText(FormatText("+ {0}", {std::to_string(reward)}));
}
