/*
 * Turns a list of crossing indexes into single switch-offs. The text overload cuts the list at its
 * commas and hands each parsed number to the int overload, which checks it against allLights
 * before touching the crossing.
 */
#include "traffic/traffic_light_controller.h"

#include <charconv>
#include <string>

namespace {

// Returns a view into the caller's text without copying; a piece made of spaces and tabs alone
// gives an empty view.
std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

} // namespace

void TrafficLightController::CloseLights(std::string_view lightToClose) {
  size_t begin = 0;
  for (int position = 0;; ++position) {
    const size_t comma = lightToClose.find(',', begin);
    const std::string_view raw =
        lightToClose.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin);
    const std::string_view piece = trimmed(raw);
    // The number must fill the whole piece: "2x" parses as 2 but stops before the x, so it is
    // refused, as is a number too large for an int.
    int index = 0;
    if (piece.empty()) {
      engine::Log::warning("CloseLights \"" + std::string(lightToClose) + "\": piece " + std::to_string(position) +
                           " is empty, skipped");
    } else if (const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), index);
               error != std::errc() || end != piece.data() + piece.size()) {
      engine::Log::warning("CloseLights \"" + std::string(lightToClose) + "\": piece \"" + std::string(piece) +
                           "\" is not a crossing index, skipped");
    } else {
      CloseLights(index);
    }
    // A list ending in a comma has one more, empty piece: "0," closes crossing 0 and then warns
    // about piece 1.
    if (comma == std::string_view::npos) break;
    begin = comma + 1;
  }
}

void TrafficLightController::CloseLights(int lightToClose) {
  const int count = static_cast<int>(allLights.size());
  if (lightToClose < 0 || lightToClose >= count) {
    engine::Log::warning("CloseLights: crossing " + std::to_string(lightToClose) + " is out of range (" +
                         std::to_string(count) + " crossings), skipped");
    return;
  }
  TrafficLightNetwork* crossing = allLights[static_cast<size_t>(lightToClose)].get();
  if (!crossing) {
    engine::Log::warning("CloseLights: crossing " + std::to_string(lightToClose) + " no longer exists, skipped");
    return;
  }
  crossing->gameObject().setActive(false);
  crossing->switchHeadsOff();
}
