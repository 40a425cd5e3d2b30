#pragma once
// The notice that an ad is coming: ShowCanvas enables its canvas and DestroyNow disables it
// again after delayTime. The wait is on real time, because an interstitial often follows a
// pause (time scale 0) and the notice must not stay up until the game resumes.

#include "platform/engine.h"
#include "platform/ui.h"

class AdsTextCanvas : public engine::Behaviour {
public:
  static constexpr const char* kNotice = "an ad is coming";

  float delayTime = 1.5f;
  engine::Ref<platform::Canvas> canvas;

  void ShowCanvas();
  void DestroyNow();
  bool showing() const { return canvas && canvas->enabled(); }

private:
  engine::Routine hideLater(float seconds);
  engine::RoutineHandle hiding_;
};
