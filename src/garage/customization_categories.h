#pragma once
// The seven things the garage changes on a vehicle, in the order of the garage's portions,
// with the preference keys of each: the stored choice "Vehicle<v><suffix>" and the lock of item
// n "Vehicle<v><lock word><n>" (1 owned, 0 locked). Item 0 of every category is free.

#include <array>
#include <string>
#include <string_view>

#include "core/pref_keys.h"

namespace garage {

enum class Category { BodyColour, Rims, GlassColour, RimsColour, CaliperColour, Spoiler, Plate };
inline constexpr int kCategoryCount = 7;
inline constexpr std::array<Category, kCategoryCount> kCategories = {
    Category::BodyColour,    Category::Rims,    Category::GlassColour, Category::RimsColour,
    Category::CaliperColour, Category::Spoiler, Category::Plate};
// The price of the first unowned item chosen in a category.
inline constexpr int kItemPrice = 500;

inline int index(Category c) { return static_cast<int>(c); }
std::string_view choiceSuffix(Category c);
std::string_view lockWord(Category c);
// Items 1 to this can be locked.
int lockableItems(Category c);

std::string choiceKey(int vehicle, Category c);
std::string lockKey(int vehicle, Category c, int item);
std::string plateTextKey(int vehicle);

// The stored choice of a vehicle (0 when absent), and whether it owns an item (item 0 always).
int storedChoice(int vehicle, Category c);
bool owns(int vehicle, Category c, int item);

} // namespace garage
