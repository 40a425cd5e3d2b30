/*
 * Two timeline tracks turn weighted clip inputs into a text or a colour on a bound object and
 * later put back what was there before. While an input has weight, holding_ is set, default_ keeps
 * the value to return to and assigned_ the one last written. stopped() restores default_ only if
 * the track still holds the object.
 */
#include "platform/timeline.h"

namespace platform {

void TextChangeTrack::mix(Text* bound, const std::vector<MixInput<std::string>>& inputs) {
  if (!bound) return;
  const std::string* strongest = nullptr;
  float greatest = 0.0f;
  // The comparison is strict, so a zero weight never wins and the first of two equal weights does.
  for (const auto& in : inputs)
    if (in.weight > greatest) {
      greatest = in.weight;
      strongest = in.values;
    }
  if (!strongest) {
    if (holding_) bound->setText(default_);
    holding_ = false;
    return;
  }
  // A text someone else wrote since the last frame becomes the one to go back to.
  if (!holding_ || bound->text != assigned_) default_ = bound->text;
  holding_ = true;
  assigned_ = *strongest;
  bound->setText(assigned_);
}

void TextChangeTrack::stopped() {
  if (holding_ && binding) binding->setText(default_);
  holding_ = false;
}

void ScreenFadeTrack::mix(Image* bound, const std::vector<MixInput<Color>>& inputs) {
  if (!bound) return;
  float total = 0.0f;
  Color blended{0, 0, 0, 0};
  for (const auto& in : inputs) {
    total += in.weight;
    blended += *in.values * in.weight;
  }
  if (total <= 0.0f) {
    if (holding_) bound->color = default_;
    holding_ = false;
    return;
  }
  if (!holding_ || bound->color != assigned_) default_ = bound->color;
  holding_ = true;
  // Weights of 0.5 and 1.5 sum to 2, so the blend is halved and default_ gets no share; a lone
  // weight of 0.25 leaves default_ a share of 0.75.
  if (total > 1.0f) {
    blended /= total;
    total = 1.0f;
  }
  assigned_ = blended + default_ * (1.0f - total);
  bound->color = assigned_;
}

void ScreenFadeTrack::stopped() {
  if (holding_ && binding) binding->color = default_;
  holding_ = false;
}

} // namespace platform
