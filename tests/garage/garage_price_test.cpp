// What the garage charges: 500 for each category with an unowned item chosen, at most once per
// category, taken back when a free or owned item is chosen again, and paid with cash.

#include <gtest/gtest.h>

#include "garage_fixture.h"

namespace garage_test {
namespace {

using Price = GarageFixture;

TEST_F(Price, TwoUnownedBodyColoursChargeOnceAndColourZeroTakesTheChargeBack) {
  CustomizationsManager& m = openGarage(1);
  pick(Category::BodyColour, 3);
  EXPECT_EQ(m.price, 500);
  EXPECT_EQ(m.priceText->text, "500");
  EXPECT_TRUE(redText(Category::BodyColour));
  // The charge alone makes the button usable; this garage was opened with no cash.
  EXPECT_TRUE(m.BuyButton->interactable);
  pick(Category::BodyColour, 7);
  EXPECT_EQ(m.price, 500) << "a second unowned colour of the same category costs nothing more";
  EXPECT_EQ(m.currentBodyPaint, 7);
  pick(Category::BodyColour, 0);
  EXPECT_EQ(m.price, 0);
  EXPECT_EQ(m.priceText->text, "0");
  EXPECT_TRUE(greenText(Category::BodyColour));
  EXPECT_FALSE(m.unpaidBPSelected);
}

// Every category follows the one pattern: its highest item unowned, then back to an owned one.
class EachCategory : public GarageFixture, public ::testing::WithParamInterface<Category> {};

// Lockable items are numbered from 1, so their count is also the highest item. Item 1 is owned
// here, which leaves last and last - 1 unowned as long as a category has at least three.
TEST_P(EachCategory, ChargesOnceForUnownedAndNothingForOwnedItems) {
  const Category c = GetParam();
  const int last = garage::lockableItems(c);
  store.setInt(garage::lockKey(0, c, 1), 1); // item 1 already bought
  CustomizationsManager& m = openGarage(0);
  choose(m, c, last);
  EXPECT_EQ(m.price, 500);
  EXPECT_TRUE(m.unpaid(c));
  EXPECT_TRUE(redText(c));
  EXPECT_EQ(currentText(c), std::to_string(last));
  choose(m, c, last - 1);
  EXPECT_EQ(m.price, 500);
  choose(m, c, 1);
  EXPECT_EQ(m.price, 0) << "the owned item takes the charge back";
  EXPECT_TRUE(greenText(c));
  EXPECT_FALSE(m.unpaid(c));
  // The charge is already gone, and taking it off a second time would give -500.
  choose(m, c, 1);
  EXPECT_EQ(m.price, 0) << "never below nothing";
}

// Runs once for each entry of kCategories. A category added there also needs a case in choose,
// whose switch has no default and would do nothing for it.
INSTANTIATE_TEST_SUITE_P(Categories, EachCategory, ::testing::ValuesIn(garage::kCategories));

// Three categories at 500 make 1500, and 2000 - 1500 leaves the 500 with which the second visit is
// opened.
TEST_F(Price, RimsSpoilerAndPlateTogetherCost1500AndStayOwnedOnTheNextVisit) {
  CustomizationsManager& m = openGarage(3, 2000);
  pick(Category::Rims, 12);
  pick(Category::Spoiler, 15);
  pick(Category::Plate, 11);
  EXPECT_EQ(m.price, 1500);
  EXPECT_FALSE(m.saveAndLeaveButton->activeSelf()) << "an unpaid choice can only be left";
  m.BuyCustomizations();
  EXPECT_EQ(store.getInt(PrefKeys::kCash), 500);
  EXPECT_EQ(m.price, 0);
  EXPECT_FALSE(m.BuyButton->interactable);
  for (auto [c, id] : {std::pair{Category::Rims, 12}, {Category::Spoiler, 15}, {Category::Plate, 11}}) {
    EXPECT_EQ(store.getInt(garage::lockKey(3, c, id)), 1);
    EXPECT_FALSE(lockShown(c, id));
    EXPECT_TRUE(greenText(c));
  }
  frames(1);
  EXPECT_TRUE(m.saveAndLeaveButton->activeSelf());
  m.SaveSettingsAndLeave();
  frames(2);

  // The first reference belongs to the scene that was left, so a new one is taken. Ownership has
  // to come back from the store: items 12, 15 and 11 are open, while their neighbours 11, 14 and
  // 10 stay locked.
  CustomizationsManager& again = openGarage(3, 500);
  for (auto [c, id] : {std::pair{Category::Rims, 12}, {Category::Spoiler, 15}, {Category::Plate, 11}}) {
    EXPECT_EQ(store.getInt(garage::lockKey(3, c, id)), 1);
    EXPECT_FALSE(lockShown(c, id)) << garage::choiceSuffix(c) << id;
    EXPECT_TRUE(lockShown(c, id - 1)) << "only what was bought opens";
    choose(again, c, id);
    EXPECT_EQ(again.price, 0);
  }
  EXPECT_TRUE(lockShown(Category::Rims, 12 + 1));
}

struct CashCase {
  int cash;
  bool bought;
};

class Cash : public GarageFixture, public ::testing::WithParamInterface<CashCase> {};

// Two unowned items cost 1000 together and are bought both or not at all. When the purchase is
// refused, cash, price, unpaid flags, locks and text colours stay as they were.
TEST_P(Cash, BuysOnlyWithEnoughCash) {
  const CashCase k = GetParam();
  CustomizationsManager& m = openGarage(2, k.cash);
  m.PaintWindowColour(4);
  m.PaintCalipers(9);
  ASSERT_EQ(m.price, 1000);
  m.BuyCustomizations();
  frames(1);
  EXPECT_EQ(store.getInt(PrefKeys::kCash), k.bought ? k.cash - 1000 : k.cash);
  EXPECT_EQ(m.price, k.bought ? 0 : 1000);
  EXPECT_EQ(m.unpaidWPSelected, !k.bought);
  EXPECT_EQ(m.unpaidCPSelected, !k.bought);
  EXPECT_EQ(m.BuyButton->interactable, !k.bought);
  EXPECT_EQ(store.getInt(garage::lockKey(2, Category::GlassColour, 4)), k.bought ? 1 : 0);
  EXPECT_EQ(lockShown(Category::CaliperColour, 9), !k.bought);
  EXPECT_EQ(redText(Category::GlassColour), !k.bought);
  EXPECT_EQ(m.cashText->text, std::to_string(store.getInt(PrefKeys::kCash)));
}

// One short of the price, exactly the price and one over: 999 stays 999, 1000 becomes 0 and 1001
// becomes 1.
INSTANTIATE_TEST_SUITE_P(Amounts, Cash,
                         ::testing::Values(CashCase{999, false}, CashCase{1000, true}, CashCase{1001, true}));

} // namespace
} // namespace garage_test
