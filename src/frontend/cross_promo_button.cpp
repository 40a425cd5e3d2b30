/*
 * Turns bundleID into a market link and hands it to the system to open on a click.
 */
#include "frontend/cross_promo_button.h"

#include "core/pref_keys.h"

std::string CrossPromoButton::storeUrl(const std::string& id) {
  return PrefKeys::FormatKey("market://details?id={0}", id);
}

void CrossPromoButton::HandleClick() { OpenUrl(storeUrl(bundleID)); }

void CrossPromoButton::OpenUrl(const std::string& url) { engine::Application::openURL(url); }
