// The garage scene: opening on the vehicle chosen in the menu, its portions and cameras, the
// lock keys, the current-number texts, the banner routine, and saving or not on leaving.

#include <gtest/gtest.h>

#include "core/progress_manager.h"
#include "garage_fixture.h"
#include "services/ppm_ad_caller.h"

namespace garage_test {
namespace {

using GarageScene = GarageFixture;

// The position in this list is the portion's number and the names are those of the buttons under
// Garage/Tabs, so the order must match the arrays in the portion test.
const char* const kTabs[] = {"BodyPaint", "Rims", "WindowPaint", "RimsPaint", "CaliperPaint", "Spoiler", "NumberPlate"};

TEST_F(GarageScene, OpensOnTheVehicleChosenInTheMenuWithOnlyItsModelShown) {
  CustomizationsManager& m = openGarage(4);
  EXPECT_EQ(m.currentVehicle, 4);
  ASSERT_EQ(m.vehiclesCustomizations.size(), 6u);
  for (std::size_t v = 0; v < m.vehiclesCustomizations.size(); ++v) {
    EXPECT_EQ(m.vehiclesCustomizations[v]->vehicleID, static_cast<int>(v));
    EXPECT_EQ(m.vehiclesCustomizations[v]->model().activeSelf(), v == 4) << v;
  }
  EXPECT_EQ(m.currentVehicleCustomisations.get(), m.vehiclesCustomizations[4].get());
  EXPECT_TRUE(m.bodyPaintPortion->activeInHierarchy());
  EXPECT_TRUE(m.bodyPaintCam->activeSelf());
}

// The garage holds vehicles 0 to 5. A selection outside that range falls back to vehicle 0 with a
// log line, and the scene still opens.
TEST_F(GarageScene, AStoredVehicleTheGarageDoesNotHoldOpensTheFirstOne) {
  engine::LogCapture log;
  CustomizationsManager& m = openGarage(17);
  EXPECT_EQ(m.currentVehicle, 0);
  EXPECT_TRUE(m.vehiclesCustomizations[0]->model().activeSelf());
  EXPECT_TRUE(log.contains("no vehicle 17"));
}

TEST_F(GarageScene, EachPortionShowsItsPanelHighlightAndCamera) {
  CustomizationsManager& m = openGarage(0);
  const engine::Ref<engine::GameObject> portions[] = {m.bodyPaintPortion,  m.rimsPortion,         m.windowPaintPortion,
                                                      m.rimsPaintPortion,  m.caliperPaintPortion, m.spoilerPortion,
                                                      m.numberPlatePortion};
  const engine::Ref<engine::GameObject> images[] = {m.bodyPaintImage,  m.rimsPortionImage,  m.windowPaintImage,
                                                    m.rimsPaintImage,  m.caliperPaintImage, m.spoilerImage,
                                                    m.numberPlateImage};
  // The camera of each portion; rims and rims paint share one. The list after this names each
  // camera once, because counting over this one would give 2 with either of those portions open.
  const engine::Ref<engine::GameObject> cams[] = {m.bodyPaintCam,    m.rimsCam,    m.windowCam,     m.rimsCam,
                                                  m.CaliperColorCam, m.spoilerCam, m.numberPlateCam};
  const engine::Ref<engine::GameObject> allCams[] = {m.bodyPaintCam,    m.rimsCam,    m.windowCam,
                                                     m.CaliperColorCam, m.spoilerCam, m.numberPlateCam};
  // The values -1 and 7 are just outside the range and close everything: no panel, highlight or
  // camera is on. Portion 0 is therefore opened from a garage with all portions closed, and 7
  // closes what 6 had opened.
  for (int p = -1; p <= 7; ++p) {
    const bool valid = p >= 0 && p < 7;
    if (valid)
      click(std::string("Garage/Tabs/") + kTabs[p]); // through the tab's button
    else
      m.OpenPortion(p);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(portions[i]->activeSelf(), i == p) << "portion " << i << " after " << p;
      EXPECT_EQ(images[i]->activeSelf(), i == p) << "highlight " << i << " after " << p;
    }
    int camerasOn = 0;
    for (const auto& c : allCams) camerasOn += c->activeSelf() ? 1 : 0;
    EXPECT_EQ(camerasOn, valid ? 1 : 0) << p;
    if (valid) {
      EXPECT_TRUE(cams[p]->activeSelf()) << p;
    }
  }
}

// The two owned items are stored before the garage opens, and the making of keys has to leave them
// at 1. Keys are made for all six vehicles, though only vehicle 0 is shown.
TEST_F(GarageScene, LockKeysAreCreatedOnceAndOnlyBoughtItemsOpen) {
  store.setInt(garage::lockKey(5, Category::Spoiler, 22), 1);
  store.setInt(garage::lockKey(0, Category::BodyColour, 19), 1);
  openGarage(0);
  EXPECT_EQ(store.getInt(PrefKeys::kLocksPrefsSet), 1);
  for (int v = 0; v < 6; ++v)
    for (Category c : garage::kCategories)
      for (int n = 1; n <= garage::lockableItems(c); ++n)
        ASSERT_TRUE(store.hasKey(garage::lockKey(v, c, n))) << garage::lockKey(v, c, n);
  EXPECT_EQ(store.getInt(garage::lockKey(5, Category::Spoiler, 22)), 1) << "an owned item stays owned";
  EXPECT_EQ(store.getInt(garage::lockKey(5, Category::Spoiler, 21), -1), 0);
  // The overlays are those of the vehicle shown, so spoiler 22 of vehicle 5 stays locked here and
  // only body colour 19 is open.
  for (Category c : garage::kCategories)
    for (int n = 1; n <= garage::lockableItems(c); ++n)
      EXPECT_EQ(lockShown(c, n), !(c == Category::BodyColour && n == 19)) << garage::lockKey(0, c, n);
}

// With the mark already in the store no key is made for rim 7, so a missing key has to count as
// locked both for the overlay and for the price of 500.
TEST_F(GarageScene, LockKeysAreNotMadeAgainOnceMarkedAsSet) {
  store.setInt(PrefKeys::kLocksPrefsSet, 1);
  openGarage(1);
  EXPECT_FALSE(store.hasKey(garage::lockKey(1, Category::Rims, 7)));
  EXPECT_TRUE(lockShown(Category::Rims, 7)) << "a missing key reads locked";
  manager().SetRim(7);
  EXPECT_EQ(manager().price, 500);
}

// The texts count in two ways. On opening, stored body colour 4 reads 5 and plate 10 reads 11;
// after a choice the id itself is shown, so colour 6 reads 6 and plate 0 reads 0. The field
// currentBodyPaint holds the plain id.
TEST_F(GarageScene, CurrentNumbersShowTheStoredItemPlusOneThenTheChosenId) {
  store.setInt(garage::choiceKey(2, Category::BodyColour), 4);
  store.setInt(garage::choiceKey(2, Category::Plate), 10);
  CustomizationsManager& m = openGarage(2);
  EXPECT_EQ(currentText(Category::BodyColour), "5");
  EXPECT_EQ(currentText(Category::Plate), "11");
  EXPECT_EQ(currentText(Category::Rims), "7") << "vehicle 2's default rims are 6";
  // Green also for the default rims, which are not bought: the look a vehicle comes in with is not
  // charged.
  for (Category c : garage::kCategories) EXPECT_TRUE(greenText(c)) << garage::choiceSuffix(c);
  EXPECT_EQ(m.currentBodyPaint, 4);
  m.PaintBodyColour(6);
  EXPECT_EQ(currentText(Category::BodyColour), "6");
  m.SetPlate(0);
  EXPECT_EQ(currentText(Category::Plate), "0");
  // The paint buttons show the body colours of their own positions.
  const CustomizationsGetter& g = shown();
  ASSERT_EQ(m.PaintButtons.size(), g.bodyColours.size());
  EXPECT_EQ(m.firstBodyPaintButton->color, g.bodyColours[0]);
  EXPECT_EQ(m.secondBodyPaintButton->color, g.bodyColours[1]);
  for (std::size_t i = 0; i < m.PaintButtons.size(); ++i) EXPECT_EQ(m.PaintButtons[i]->color, g.bodyColours[i]);
}

// No frame runs between a choice and its check, so the model has to change within the call itself.
// Spoiler 20 is at position 19, and 0 hides them all.
TEST_F(GarageScene, ChoicesShowOnTheModelAtOnce) {
  CustomizationsManager& m = openGarage(1);
  const CustomizationsGetter& g = shown();
  m.SetSpoiler(20);
  EXPECT_TRUE(g.spoilers[19]->activeSelf());
  m.SetSpoiler(0);
  for (const auto& s : g.spoilers) EXPECT_FALSE(s->activeSelf());
  m.SetRim(30);
  EXPECT_EQ(g.rimRRRenderer->mesh(), g.rimRMeshes[30]);
  m.PaintCalipers(5);
  EXPECT_EQ(g.caliperMaterial->color, g.caliperColours[5]);
  m.SetPlate(7);
  EXPECT_EQ(g.frontPlate->material(), g.plateMaterials[7]);
}

TEST_F(GarageScene, CalipersStayStillWhileTheirWheelsRollAndSteer) {
  openGarage(0);
  engine::Transform& root = shown().model().transform();
  engine::Transform& wheel = *root.find("WheelFL");
  const engine::Transform& caliper = *wheel.find("Caliper");
  const engine::Transform& rim = *wheel.find("Rim");
  for (float roll : {35.0f, 120.0f, 250.0f}) {
    const float steer = roll / 10.0f;
    // The roll about the axle is applied first, then the steering about the upright axis, so
    // rolling doesn't move the wheel's right. The limits already tell at the first step: a caliper
    // that didn't steer would give cos 3.5° = 0.998, under 0.999, and a rim that rolls gives cos
    // 35° = 0.82, under 0.9.
    wheel.setLocalRotation(engine::angleAxis(steer, {0, 1, 0}) * engine::angleAxis(roll, {1, 0, 0}));
    frames(1);
    EXPECT_GT(glm::dot(caliper.up(), root.up()), 0.999f) << roll;
    EXPECT_GT(glm::dot(caliper.right(), wheel.right()), 0.999f) << "it steers with the wheel";
    EXPECT_LT(glm::dot(rim.up(), root.up()), 0.9f) << "the rim rolls";
  }
}

TEST_F(GarageScene, SaveAndLeaveStoresTheChoicesAndLeaveDoesNot) {
  for (bool save : {true, false}) {
    SCOPED_TRACE(save ? "save and leave" : "leave");
    store.setInt(garage::lockKey(0, Category::GlassColour, 8), 1);
    CustomizationsManager& m = openGarage(0);
    // Read after opening, because opening writes the default when nothing is stored.
    const int rimsBefore = store.getInt(garage::choiceKey(0, Category::Rims));
    m.PaintWindowColour(8); // owned
    m.SetRim(0);            // free
    frames(1);
    ASSERT_TRUE(m.saveAndLeaveButton->activeInHierarchy());
    ProgressManager::isDoingCustomization = true; // as the menu sets it
    if (save)
      click("Garage/SaveAndLeave");
    else
      click("Garage/Leave");
    frames(2);
    EXPECT_EQ(activeScene(), MTS::MAINMENU_INDEX);
    EXPECT_EQ(store.getInt(garage::choiceKey(0, Category::GlassColour)), save ? 8 : 0);
    EXPECT_EQ(store.getInt(garage::choiceKey(0, Category::Rims)), save ? 0 : rimsBefore);
    // The flag is static, so it would carry over into the next round and into later tests.
    ProgressManager::isDoingCustomization = false;
    // The first round saved 8; left there, the second would find 8 where it expects 0.
    store.setInt(garage::choiceKey(0, Category::GlassColour), 0);
  }
}

TEST_F(GarageScene, TheBannerRoutineKeepsTheSmartBannerUpEveryTwoSeconds) {
  openGarage(0);
  EXPECT_FALSE(PPMAdCaller::GetAdCall(AdType::SmartBanner)) << "all hidden on opening";
  EXPECT_FALSE(PPMAdCaller::GetAdCall(AdType::Banner));
  EXPECT_FALSE(PPMAdCaller::GetAdCall(AdType::MREC));
  engine::LogCapture log;
  // The routine comes round at about 2, 4 and 6 seconds. Waiting 2.1 sees it once, and 4.0 more
  // makes 6.1 and three times; the extra tenth keeps the count clear of the moment it falls due.
  seconds(2.1);
  EXPECT_EQ(log.count("BannerCheck"), 1);
  EXPECT_TRUE(PPMAdCaller::GetAdCall(AdType::SmartBanner));
  EXPECT_FALSE(PPMAdCaller::GetAdCall(AdType::Banner));
  EXPECT_FALSE(PPMAdCaller::GetAdCall(AdType::MREC));
  seconds(4.0);
  EXPECT_EQ(log.count("BannerCheck"), 3);
}

} // namespace
} // namespace garage_test
