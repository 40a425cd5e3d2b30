/*
 * Turns a vehicle number and a category into preference keys, and answers choice and ownership
 * questions by reading the store under those keys. The enum's numeric value indexes both the
 * suffix table here and PrefKeys::kGarageLocks, so the enum and the two tables must keep the same
 * order.
 */
#include "garage/customization_categories.h"

#include "platform/preference_store.h"

namespace garage {

namespace {
constexpr std::array<std::string_view, kCategoryCount> kSuffixes = {
    PrefKeys::kBodyColour,    PrefKeys::kRims,    PrefKeys::kGlassColour, PrefKeys::kRimsColour,
    PrefKeys::kCaliperColour, PrefKeys::kSpoiler, PrefKeys::kPlate};
} // namespace

std::string_view choiceSuffix(Category c) { return kSuffixes[static_cast<std::size_t>(index(c))]; }
std::string_view lockWord(Category c) { return PrefKeys::kGarageLocks[static_cast<std::size_t>(index(c))].name; }
int lockableItems(Category c) { return PrefKeys::kGarageLocks[static_cast<std::size_t>(index(c))].count; }

std::string choiceKey(int vehicle, Category c) { return PrefKeys::Garage(vehicle, choiceSuffix(c)); }
std::string lockKey(int vehicle, Category c, int item) { return PrefKeys::GarageLock(vehicle, lockWord(c), item); }
std::string plateTextKey(int vehicle) { return PrefKeys::Garage(vehicle, PrefKeys::kPlateText); }

int storedChoice(int vehicle, Category c) {
  return platform::PreferenceStore::instance().getInt(choiceKey(vehicle, c));
}

bool owns(int vehicle, Category c, int item) {
  // Item 0 and below pass without a read; a higher item is owned when its lock key holds exactly
  // 1.
  return item <= 0 || platform::PreferenceStore::instance().getInt(lockKey(vehicle, c, item)) == 1;
}

} // namespace garage
