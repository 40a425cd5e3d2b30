#pragma once
// A slide show: each picture fades in over a second, holds a second and fades out over a
// second, then the next one follows, for as long as the widget lives.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class SpriteChangeTween : public engine::Behaviour {
public:
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr float kHoldSeconds = 1.0f;

  engine::Ref<platform::Image> image;
  std::vector<std::string> allSprites;
  bool randomOrder = false;

  int index() const { return index_; }

protected:
  void start() override;
  void update() override;

private:
  void showCurrent();
  int index_ = 0;
  float clock_ = 0;
};
