// The vehicle showroom: prices with the price multiple, buying with cash, the two messages,
// previous and next wrapping, and where play goes on devices either side of 2900 MB.

#include <cmath>
#include <gtest/gtest.h>

#include "menu_fixture.h"

using namespace menu_test;

namespace {

class MenuShowroomTest : public MenuSceneFixture {
protected:
  // The level screen's play button with a chosen level: on to vehicle selection.
  MainMenuScript& toShowroom(int level = 0) {
    // The calls follow the player's path and their order matters: option 4 leaves the play screen
    // for the levels, the level is then chosen, and option 0 goes on with that choice. With enough
    // memory this ends at vehicle selection; on a smaller device it goes straight to loading.
    MainMenuScript& m = openMenu();
    m.playScreenOptions(4);
    m.selectLevel(level);
    m.levelScreenOption(0);
    return m;
  }
};

struct PriceCase {
  // Empty means that the store holds no float for the multiple, which is a different case from a
  // stored 0.
  std::optional<float> multiple;
  int designerPrice;
  int shown;
};

TEST_F(MenuShowroomTest, ThePriceMultipleScalesShownAndChargedPrices) {
  // The fraction is dropped, not rounded: 3333 * 1.5 is 4999.5 and gives 4999. An absent, zero or
  // negative multiple leaves the designer's price as it is.
  const PriceCase cases[] = {
      {std::nullopt, 3333, 3333}, {0.0f, 3333, 3333}, {1.5f, 3333, 4999}, {2.0f, 3000, 6000}, {-1.0f, 3333, 3333},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.multiple ? std::to_string(*c.multiple) : std::string("absent"));
    if (c.multiple)
      store.setFloat(PrefKeys::kPriceMultiple, *c.multiple);
    else
      store.setString(PrefKeys::kPriceMultiple, ""); // another type reads as absent
    EXPECT_EQ(MainMenuScript::GetUpdatedVehiclePrice(c.designerPrice), c.shown);
  }
}

TEST_F(MenuShowroomTest, BuyingChargesTheMultipliedPriceAndShowsTheDrivePanel) {
  store.setFloat(PrefKeys::kPriceMultiple, 1.5f);
  MainMenuScript& m = toShowroom();
  const int designerPrice = database().allVehicles[1].PriceOfVeh;
  ASSERT_GT(designerPrice, 0);
  const int charged = static_cast<int>(std::floor(1.5 * designerPrice));
  m.carSelectionOptions(3);
  ASSERT_EQ(database().counter, 1);
  EXPECT_EQ(text(m.vehiclePricePlaceHolder), std::to_string(charged));
  EXPECT_EQ(text(m.vehicleNameText), database().allVehicles[1].NameOfVeh);
  EXPECT_TRUE(shown(m.buyButton));
  EXPECT_FALSE(shown(m.playGarageButton));
  // IncreaseCash adds to the balance, so the current cash is subtracted to land on charged + 1
  // exactly. The 1 left after the purchase proves that the full multiplied price was taken.
  ProgressManager::IncreaseCash(charged + 1 - ProgressManager::GetCash());
  m.buyVehicle();
  EXPECT_EQ(ProgressManager::GetCash(), 1);
  EXPECT_TRUE(ProgressManager::GetUnlockedVehicle(1));
  EXPECT_FALSE(shown(m.buyButton));
  EXPECT_TRUE(shown(m.playGarageButton));
  frames(1);
  EXPECT_EQ(text(m.cashPlaceHolder), "1");
  // Buying neither selects the bus nor starts play.
  EXPECT_EQ(ProgressManager::GetSelectedVehicle(), 0);
  EXPECT_EQ(m.state(), State::VehicleSelectionScreen);
}

TEST_F(MenuShowroomTest, CashExactlyThePriceBuysAndLeavesNothing) {
  MainMenuScript& m = toShowroom();
  m.carSelectionOptions(3);
  // The balance equals the price with nothing to spare, so a purchase that asked for more cash
  // than the price would fail here.
  ProgressManager::IncreaseCash(database().allVehicles[1].PriceOfVeh - ProgressManager::GetCash());
  m.buyVehicle();
  EXPECT_TRUE(ProgressManager::GetUnlockedVehicle(1));
  EXPECT_EQ(ProgressManager::GetCash(), 0);
}

TEST_F(MenuShowroomTest, TooLittleCashShowsTheMessageForTenSeconds) {
  MainMenuScript& m = toShowroom();
  const int cash = ProgressManager::GetCash();
  // Turn to the first bus the first-run cash cannot pay for.
  std::size_t dear = 1;
  while (dear < database().allVehicles.size() && database().allVehicles[dear].PriceOfVeh <= cash) ++dear;
  // The search ends at the list size when every bus is affordable; stopping here keeps that index
  // from being used as a vehicle.
  ASSERT_LT(dear, database().allVehicles.size()) << "every bus is affordable with " << cash;
  for (std::size_t i = 0; i < dear; ++i) m.carSelectionOptions(3);
  m.buyVehicle();
  EXPECT_FALSE(ProgressManager::GetUnlockedVehicle(static_cast<int>(dear)));
  EXPECT_EQ(ProgressManager::GetCash(), cash);
  ASSERT_TRUE(shown(m.displayMessageText));
  EXPECT_EQ(m.displayMessageText->getComponentInChildren<platform::Text>()->text, m.lessCashMessage);
  // The two waits add up to 10.5 s, so the message is checked at 9.5 s and again once the ten
  // seconds have passed.
  seconds(9.5);
  EXPECT_TRUE(shown(m.displayMessageText));
  seconds(1.0);
  EXPECT_FALSE(shown(m.displayMessageText));
}

TEST_F(MenuShowroomTest, PlayWithABusNotOwnedAsksToPickAnotherAndStays) {
  MainMenuScript& m = toShowroom();
  m.carSelectionOptions(3);
  m.carSelectionOptions(1);
  EXPECT_EQ(m.displayMessageText->getComponentInChildren<platform::Text>()->text, m.selectVehicleMessage);
  EXPECT_EQ(m.state(), State::VehicleSelectionScreen);
  // Ten frames give a wrongly started scene change time to appear before the active scene is
  // checked.
  frames(10);
  EXPECT_EQ(activeScene(), MTS::MAINMENU_INDEX);
  EXPECT_EQ(ProgressManager::GetSelectedVehicle(), 0);
  // Moving on to another bus takes the message about this one away.
  m.carSelectionOptions(3);
  EXPECT_FALSE(shown(m.displayMessageText));
}

TEST_F(MenuShowroomTest, NextAndPreviousWrapRoundTheShowroom) {
  MainMenuScript& m = toShowroom();
  const int count = static_cast<int>(database().allVehicles.size());
  // With a single bus, previous, next and staying put would all give index 0 and the wrap could
  // not be seen.
  ASSERT_GE(count, 2);
  m.carSelectionOptions(2);
  EXPECT_EQ(database().counter, count - 1);
  EXPECT_EQ(text(m.vehicleNameText), database().allVehicles.back().NameOfVeh);
  m.carSelectionOptions(3);
  EXPECT_EQ(database().counter, 0);
  EXPECT_EQ(text(m.vehicleNameText), database().allVehicles.front().NameOfVeh);
  // The showroom view turns to the bus on show.
  for (int i = 0; i < count; ++i) {
    // Starting from 0, count presses show each bus once and finish on bus 0 again, so the camera
    // is also checked across the wrap.
    m.carSelectionOptions(3);
    EXPECT_EQ(database().virtCam->lookAt(),
              &database().allVehicles[static_cast<std::size_t>(database().counter)].VehicleObject->transform());
  }
}

TEST_F(MenuShowroomTest, TheMenuOpensOnTheBusLastChosen) {
  ProgressManager::SetSelectedVehicle(2);
  openMenu();
  EXPECT_EQ(database().counter, 2);
  EXPECT_EQ(database().virtCam->lookAt(), &database().allVehicles[2].VehicleObject->transform());
  // Vehicle selection names and prices that bus, the one the showroom is turned to.
  ProgressManager::SetUnlockedVehicle(2);
  menu().playScreenOptions(4);
  menu().selectLevel(0);
  menu().levelScreenOption(0);
  EXPECT_EQ(text(menu().vehicleNameText), database().allVehicles[2].NameOfVeh);
  EXPECT_EQ(text(menu().vehiclePricePlaceHolder), std::to_string(database().allVehicles[2].PriceOfVeh));
  EXPECT_TRUE(shown(menu().playGarageButton));
}

struct MemoryCase {
  int memoryMB;
  bool showroomShown;
  int scene;
};

TEST_F(MenuShowroomTest, MemoryDecidesBetweenTheShowroomAndTheLightGameplayScene) {
  // The limit belongs to the upper side: 2899 MB skips the showroom and loads the light scene,
  // while 2900 MB shows it and loads the full one.
  const MemoryCase cases[] = {{2899, false, MTS::OPTIMIZEDGAMESCENE_INDEX}, {2900, true, MTS::GAMESCENE_INDEX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.memoryMB);
    engine::Device::setSystemMemoryOverrideMB(c.memoryMB);
    ProgressManager::SetUnlockedVehicle(2);
    ProgressManager::SetSelectedVehicle(2); // the bus last chosen
    MainMenuScript& m = toShowroom(3);
    EXPECT_EQ(shown(m.vehicleSelectionCanvas), c.showroomShown);
    // With the showroom, nothing is requested (-1) until option 1 presses play; without it, option
    // 0 of the level screen has already started loading, so both cases meet at the checks below.
    if (c.showroomShown) {
      EXPECT_EQ(m.state(), State::VehicleSelectionScreen);
      EXPECT_EQ(m.requestedScene(), -1);
      m.carSelectionOptions(1);
    }
    EXPECT_EQ(m.state(), State::LoadingScreen);
    EXPECT_TRUE(shown(m.loadingScrenCanvas));
    EXPECT_EQ(m.requestedScene(), c.scene);
    EXPECT_EQ(ProgressManager::GetSelectedVehicle(), 2);
    EXPECT_EQ(ProgressManager::GetSelectedLevel(), 3);
    EXPECT_EQ(store.getInt(PrefKeys::kLoadLevel), 3);
    EXPECT_EQ(store.getInt(PrefKeys::kLvlCompleteAdCallDB), 1); // the interstitial was asked for
    // The scene is requested at once but becomes active later, hence the wait between the two
    // checks.
    seconds(1.5);
    EXPECT_EQ(activeScene(), c.scene);
  }
}

} // namespace
