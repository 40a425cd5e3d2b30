#pragma once
// The boot scene (build index 0): the title picture, the consent question on the first run,
// the device tier, and the loading panel that hands over to the main menu.

#include <string_view>

namespace scenes {

// The page addresses the consent panel links to.
inline constexpr std::string_view kPrivacyPolicyUrl = "https://busgame.example.org/privacy";
inline constexpr std::string_view kTermsOfServiceUrl = "https://busgame.example.org/terms";

void buildBootScene();

} // namespace scenes
