/*
 * Computes every reading afresh from the running time, so nothing is carried between frames. The
 * speed swings between 18 and 58 km/h.
 */
#include "frontend/showroom_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

void ShowroomHud::update() {
  const double t = engine::Time::time();
  const float kmh = 38.0f + 20.0f * static_cast<float>(std::sin(t * 0.7));
  if (gauge) gauge->setFillAmount(kmh / 120.0f);
  if (speed) speed->text = std::to_string(static_cast<int>(kmh)) + "\nkm/h";
  if (timer) {
    // At 100 seconds 65 are left, shown as 01:05; from 165 on it stays at 00:00.
    const int left = std::max(0, 165 - static_cast<int>(t));
    timer->text = (left / 60 < 10 ? "0" : "") + std::to_string(left / 60) + ":" + (left % 60 < 10 ? "0" : "") +
                  std::to_string(left % 60);
  }
  if (engineSound) engineSound->pitch = platform::AudioClips::enginePitchForRpm(900 + kmh * 25);
  if (door) door->setBool("Open", std::fmod(t, 6.0) > 3.0);
}
