/*
 * Gathers rule verdicts during play and turns them into result rows. listen() hooks the listener
 * to a channel, each raise copies the channel's toAssign record into verdicts_, and showVerdicts()
 * folds that list through rowsFor() and fills widgets from addRow.
 */
#include "route/level_complete_ui_manager.h"

#include <algorithm>

void LevelCompleteUIManager::listen(std::shared_ptr<Channel> channel) {
  // Leaves the old channel before switching, and the old callbacks are removed below, so calling
  // listen() again does not record a verdict twice.
  listener_.UnregisterSelf();
  channel_ = std::move(channel);
  listener_.Event_ = channel_;
  listener_.eventRaise.removeAllListeners();
  listener_.eventRaise.addListener([this] {
    if (channel_) OnRuleVerdict(channel_->toAssign);
  });
  listener_.RegisterSelf();
}

void LevelCompleteUIManager::OnRuleVerdict(const Rules& verdict) {
  verdicts_.push_back(verdict);
  engine::Log::info(std::string("Rule verdict: ") + verdict.text + (verdict.value ? " kept" : " broken"));
}

// Rows are matched by text alone, and the first verdict's icon stays. Kept, kept, broken for one
// rule gives a single row with keptTimes 2, brokenTimes 1 and kept false.
std::vector<LevelCompleteUIManager::RuleRow> LevelCompleteUIManager::rowsFor(const std::vector<Rules>& verdicts) {
  std::vector<RuleRow> rows;
  for (const Rules& v : verdicts) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const RuleRow& r) { return r.text == v.text; });
    if (it == rows.end()) it = rows.insert(rows.end(), RuleRow{v.sprite, v.text});
    if (v.value)
      ++it->keptTimes;
    else
      ++it->brokenTimes;
    it->kept = it->brokenTimes == 0;
  }
  return rows;
}

void LevelCompleteUIManager::showVerdicts() {
  if (shown_) return;
  // Set before any row is made, so verdicts arriving later are stored but get no row.
  shown_ = true;
  const std::vector<RuleRow> rows = rowsFor(verdicts_);
  if (noVerdicts) noVerdicts->setActive(rows.empty());
  for (const RuleRow& r : rows) {
    // Only the count behind the mark is shown: broken twice and kept five times reads "x2".
    const int times = r.kept ? r.keptTimes : r.brokenTimes;
    const std::string name = times > 1 ? r.text + " x" + std::to_string(times) : r.text;
    engine::Log::info(std::string("Results: rule ") + (r.kept ? "kept: " : "broken: ") + name);
    if (!addRow) continue;
    const RowWidgets w = addRow();
    if (w.icon) w.icon->sprite = r.sprite;
    if (w.name) w.name->setText(name);
    if (w.mark) {
      w.mark->sprite = r.kept ? tickSprite : crossSprite;
      w.mark->color = r.kept ? keptColour : brokenColour;
    }
  }
}
