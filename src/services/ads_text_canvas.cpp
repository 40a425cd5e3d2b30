#include "services/ads_text_canvas.h"

void AdsTextCanvas::ShowCanvas() {
  if (!canvas) return;
  canvas->setEnabled(true);
  // A second notice restarts the wait rather than hiding the new one early.
  stopRoutine(hiding_);
  hiding_ = startRoutine(hideLater(delayTime));
}

void AdsTextCanvas::DestroyNow() {
  if (canvas) canvas->setEnabled(false);
}

engine::Routine AdsTextCanvas::hideLater(float seconds) {
  co_await engine::waitRealSeconds(seconds);
  DestroyNow();
}
