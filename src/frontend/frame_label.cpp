/*
 * Draws the current frame number as a faint label on each GUI pass.
 */
#include "frontend/frame_label.h"

#include <string>

#include "platform/ui.h"

void FrameLabel::onGUI() {
  platform::Gui::label({12, 8, 300, 24}, "Showroom  |  frame " + std::to_string(engine::Time::frameCount()), 16,
                       {1, 1, 1, 0.7f});
}
