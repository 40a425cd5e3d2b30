// A look bought and saved in the garage is the one the bus wears when it is driven.

#include <gtest/gtest.h>

#include "garage_fixture.h"
#include "scenes/prefabs/vehicle_models.h"

namespace garage_test {
namespace {

using GarageToGameplay = GarageFixture;

// Checks that a vehicle's look passes from the garage to the road through the preference store,
// the one thing both scenes share here. Each test opens the garage, picks and buys items, leaves
// by one of two exits, selects the vehicle and starts a level. Leaving with a save must bring the
// whole look onto the driven bus, read from its meshes, materials and plate texts. Leaving without
// one must keep only the purchase.
TEST_F(GarageToGameplay, ABusPaintedInTheGarageDrivesPainted) {
  const garage::GarageCatalog& catalog = garage::garageCatalog();
  constexpr int kVehicle = 3;
  CustomizationsManager& m = openGarage(kVehicle, 5000);
  m.PaintBodyColour(8);
  m.SetRim(17);
  m.PaintWindowColour(2);
  m.PaintRims(5);
  m.PaintCalipers(1);
  m.SetSpoiler(11);
  m.SetPlate(13);
  m.numberPlateTextField->setText("MY BUS 3");
  m.BuyCustomizations();
  frames(1);
  m.SaveSettingsAndLeave();
  frames(2);
  // Nothing below means much if the garage is still open, so the test stops here unless the scene
  // change has finished.
  ASSERT_EQ(activeScene(), MTS::MAINMENU_INDEX);

  store.setInt(PrefKeys::kSelectedVehicle, kVehicle);
  play(0);
  engine::VehiclePhysics* bus = engine::VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  engine::Transform& root = bus->transform();
  // What is drawn: the body's paint and glass slots, the rims on the wheels, the spoiler, the plates.
  const auto& body = root.find("Model")->gameObject().getComponent<platform::MeshRenderer>()->materials();
  // Body colour 8 is entry 7 of the catalogue, while glass 2, rim colour 5, caliper 1 and plate 13
  // index their lists directly.
  EXPECT_EQ(body[scenes::vehicle_models::Paint]->color, catalog.bodyColours[8 - 1]);
  EXPECT_EQ(body[scenes::vehicle_models::Glass]->color, catalog.glassColours[2]);
  const CustomizationsGetter& g = *root.find("Customizations")->gameObject().getComponent<CustomizationsGetter>();
  EXPECT_EQ(g.vehicleID, kVehicle);
  for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    const auto* rim = root.find(std::string(wheel) + "/Rim")->gameObject().getComponent<platform::MeshRenderer>();
    // Character 6 of "WheelFL" is the side letter; left and right rims have separate mesh lists
    // that share one index.
    EXPECT_EQ(rim->mesh(), wheel[6] == 'L' ? g.rimLMeshes[17] : g.rimRMeshes[17]) << wheel;
    EXPECT_EQ(rim->material()->color, catalog.rimsColours[5]) << wheel;
    const auto* caliper =
        root.find(std::string(wheel) + "/Caliper")->gameObject().getComponent<platform::MeshRenderer>();
    EXPECT_EQ(caliper->material()->color, catalog.caliperColours[1]) << wheel;
  }
  // The count catches a bus with no spoiler, where the index check inside the loop would not run.
  // Spoiler 11 is entry 10.
  int spoilersShown = 0;
  for (std::size_t i = 0; i < g.spoilers.size(); ++i)
    if (g.spoilers[i]->activeInHierarchy()) {
      ++spoilersShown;
      EXPECT_EQ(i, 10u);
    }
  EXPECT_EQ(spoilersShown, 1);
  for (const char* plate : {"FrontPlate", "RearPlate"}) {
    engine::Transform* t = root.find(plate);
    ASSERT_NE(t, nullptr) << plate;
    EXPECT_EQ(t->gameObject().getComponent<platform::MeshRenderer>()->material()->color, catalog.plates[13].background);
    EXPECT_EQ(t->find("PlateText")->gameObject().getComponent<platform::WorldText>()->text, "MY BUS 3");
  }
}

TEST_F(GarageToGameplay, ALookLeftWithoutSavingIsNotDriven) {
  CustomizationsManager& m = openGarage(0, 5000);
  m.PaintBodyColour(5);
  m.BuyCustomizations();
  m.Leave();
  frames(2);
  store.setInt(PrefKeys::kSelectedVehicle, 0);
  play(0);
  engine::Transform& root = engine::VehiclePhysics::playerVehicle()->transform();
  const CustomizationsGetter& g = *root.find("Customizations")->gameObject().getComponent<CustomizationsGetter>();
  EXPECT_EQ(g.bodyMaterial->color, g.bodyColours[0]) << "the factory paint";
  // Ownership has its own key, so it survives although the look was dropped.
  EXPECT_EQ(store.getInt(garage::lockKey(0, Category::BodyColour, 5)), 1) << "though the colour stays bought";
}

} // namespace
} // namespace garage_test
