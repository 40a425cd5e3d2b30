// A vehicle model's stored look: the defaults written the first time, and the stored choices
// put on the model when it is set up.

#include <gtest/gtest.h>
#include <set>

#include "garage_fixture.h"
#include "platform/preference_store.h"

namespace garage_test {
namespace {

using Getter = GarageFixture;

// The spoilers of a model that are shown.
std::vector<int> shownSpoilers(const CustomizationsGetter& g) {
  // The numbers are positions in the spoilers list, which has no entry for item 0: item n gives n
  // - 1, so a model wearing item 6 returns {5} and one with item 0 an empty list.
  std::vector<int> out;
  for (std::size_t i = 0; i < g.spoilers.size(); ++i)
    if (g.spoilers[i]->activeSelf()) out.push_back(static_cast<int>(i));
  return out;
}

// The store holds no choice at first, so all that is read here was written by the opening itself.
// Vehicle 2 gets rims 2 * 3 = 6, spoiler 2 + 4 = 6 and 0 in the other categories.
TEST_F(Getter, TheFirstSetUpOfVehicle2WritesItsDefaultsAndShowsThem) {
  openGarage(2);
  const CustomizationsGetter& g = shown();
  ASSERT_EQ(g.vehicleID, 2);
  EXPECT_EQ(store.getInt(garage::choiceKey(2, Category::Rims), -1), 6);
  EXPECT_EQ(store.getInt(garage::choiceKey(2, Category::Spoiler), -1), 6);
  for (Category c :
       {Category::BodyColour, Category::GlassColour, Category::RimsColour, Category::CaliperColour, Category::Plate}) {
    EXPECT_TRUE(store.hasKey(garage::choiceKey(2, c))) << garage::choiceSuffix(c);
    EXPECT_EQ(store.getInt(garage::choiceKey(2, c), -1), 0) << garage::choiceSuffix(c);
  }
  EXPECT_EQ(store.getString(garage::plateTextKey(2)), "Ondrel Haulage Team");
  EXPECT_EQ(g.spoilerID, 6);
  // Spoiler item 6 is at position 5, while rim item 6 is mesh 6, because the rim meshes include
  // one for item 0.
  EXPECT_EQ(shownSpoilers(g), std::vector<int>{5});
  EXPECT_EQ(g.rimFLRenderer->mesh(), g.rimLMeshes[6]);
  EXPECT_EQ(g.rimRLRenderer->mesh(), g.rimLMeshes[6]);
  EXPECT_EQ(g.rimFRRenderer->mesh(), g.rimRMeshes[6]);
  EXPECT_EQ(g.rimRRRenderer->mesh(), g.rimRMeshes[6]);
  EXPECT_NE(g.rimLMeshes[6], g.rimRMeshes[6]) << "left and right rims are their own meshes";
  EXPECT_EQ(g.bodyMaterial->color, g.bodyColours[0]);
  EXPECT_EQ(g.glassMaterial->color, g.glassColours[0]);
  EXPECT_EQ(g.frontPlate->material(), g.plateMaterials[0]);
  EXPECT_EQ(g.plateTextBack->text, "Ondrel Haulage Team");
  // The defaults are not bought.
  EXPECT_EQ(store.getInt(garage::lockKey(2, Category::Rims, 6)), 0);
}

// Opening vehicle 0 writes the defaults of each vehicle in the list, not just of the one shown:
// vehicle 5 gets rims 15 and spoiler 9. Vehicle 4 would get rims 12, so the 1 stored beforehand
// can't be mistaken for its default.
TEST_F(Getter, DefaultsFollowTheVehicleIndexAndNeverOverwriteAStoredChoice) {
  store.setInt(garage::choiceKey(4, Category::Rims), 1);
  openGarage(0);
  for (int v = 0; v < static_cast<int>(manager().vehiclesCustomizations.size()); ++v) {
    EXPECT_EQ(store.getInt(garage::choiceKey(v, Category::Spoiler), -1), v + 4) << v;
    if (v != 4) {
      EXPECT_EQ(store.getInt(garage::choiceKey(v, Category::Rims), -1), v * 3) << v;
    }
  }
  EXPECT_EQ(store.getInt(garage::choiceKey(4, Category::Rims)), 1);
}

// Each category is given a number of its own, so a value put on the wrong part would not match.
TEST_F(Getter, StoredChoicesAreWhatTheModelWears) {
  const garage::GarageCatalog& catalog = garage::garageCatalog();
  store.setInt(garage::choiceKey(1, Category::BodyColour), 12);
  store.setInt(garage::choiceKey(1, Category::GlassColour), 3);
  store.setInt(garage::choiceKey(1, Category::RimsColour), 9);
  store.setInt(garage::choiceKey(1, Category::CaliperColour), 2);
  store.setInt(garage::choiceKey(1, Category::Rims), 43);
  store.setInt(garage::choiceKey(1, Category::Spoiler), 0);
  store.setInt(garage::choiceKey(1, Category::Plate), 15);
  store.setString(garage::plateTextKey(1), "HOP 1");
  openGarage(1);
  const CustomizationsGetter& g = shown();
  EXPECT_EQ(g.bodyMaterial->color, catalog.bodyColours[11]) << "body item n is the catalogue's colour n - 1";
  // Glass, rims paint and caliper items are catalogue positions as they stand. The shift by one is
  // for body colours, whose item 0 has no entry in the catalogue.
  EXPECT_EQ(g.glassMaterial->color, catalog.glassColours[3]);
  EXPECT_EQ(g.rimMaterial->color, catalog.rimsColours[9]);
  EXPECT_EQ(g.caliperMaterial->color, catalog.caliperColours[2]);
  EXPECT_EQ(g.rimFLRenderer->mesh(), g.rimLMeshes[43]);
  EXPECT_TRUE(shownSpoilers(g).empty());
  EXPECT_EQ(g.backPlate->material()->color, catalog.plates[15].background);
  EXPECT_EQ(g.plateTextFront->text, "HOP 1");
  EXPECT_EQ(g.plateTextFront->color, catalog.plates[15].text);
  // Another vehicle's materials are its own.
  EXPECT_NE(manager().vehiclesCustomizations[0]->bodyMaterial, g.bodyMaterial);
  EXPECT_NE(manager().vehiclesCustomizations[0]->glassMaterial, g.glassMaterial);
}

// Three ways out of range: far above (999), negative (-3) and one past the last body colour (20,
// as the items end at 19). Each is skipped with a log line, and set up goes on, so one bad value
// doesn't stop the other categories.
TEST_F(Getter, AStoredItemThatDoesNotExistIsLoggedAndTheModelKeepsItsLook) {
  store.setInt(garage::choiceKey(0, Category::Rims), 999);
  store.setInt(garage::choiceKey(0, Category::Spoiler), -3);
  store.setInt(garage::choiceKey(0, Category::BodyColour), 20);
  engine::LogCapture log;
  openGarage(0);
  const CustomizationsGetter& g = shown();
  EXPECT_EQ(g.rimFLRenderer->mesh(), g.rimLMeshes[0]);
  EXPECT_EQ(g.bodyMaterial->color, g.bodyColours[0]);
  EXPECT_TRUE(log.contains("Rims item 999 does not exist"));
  EXPECT_TRUE(log.contains("Spoiler item -3 does not exist"));
  EXPECT_TRUE(log.contains("BodyColour item 20 does not exist"));
}

// Every rim design is a shape of its own, in a left and a right version.
TEST_F(Getter, EachRimDesignIsItsOwnMeshFacingOutOfItsSide) {
  openGarage(0);
  const CustomizationsGetter& g = shown();
  ASSERT_EQ(g.rimLMeshes.size(), garage::garageCatalog().rims.size());
  // Flattens a mesh into numbers so that designs can be compared by value; equal lists fall
  // together in the set below. A part's x position is left out, so two rims that differ in that
  // alone count as the same shape.
  auto shape = [](const platform::Mesh& m) {
    std::vector<float> out;
    for (const platform::MeshPart& p : m.parts)
      out.insert(out.end(), {static_cast<float>(p.shape), p.position.y, p.position.z, p.size.x, p.size.y, p.size.z,
                             p.rotation.x, p.rotation.w});
    for (const platform::MeshSurface& s : m.surfaces())
      out.insert(out.end(), {s.positions.front().x, static_cast<float>(s.positions.size())});
    return out;
  };
  std::set<std::vector<float>> shapes;
  for (std::size_t i = 0; i < g.rimLMeshes.size(); ++i) {
    shapes.insert(shape(*g.rimLMeshes[i]));
    const platform::Bounds l = g.rimLMeshes[i]->bounds(), r = g.rimRMeshes[i]->bounds();
    // Left is towards smaller x. Both ends of the box are compared, because a left rim that was
    // merely wider than the right one would pass on its min alone.
    EXPECT_LT(l.max().x, r.max().x) << "rim " << i;
    EXPECT_LT(l.min().x, r.min().x) << "rim " << i;
  }
  EXPECT_EQ(shapes.size(), g.rimLMeshes.size()) << "no two designs look the same";
}

} // namespace
} // namespace garage_test
