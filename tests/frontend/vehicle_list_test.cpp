// The player's vehicle list: the shipped file, the makes its presets give, and the errors of a
// bad file.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <unistd.h>

#include "content/json_reader.h"
#include "content/vehicle_list.h"
#include "scenes/prefabs/player_vehicle.h"

namespace {

TEST(VehicleListTest, TheShippedListHasSixDifferentBusesAndTheFirstIsFree) {
  const content::VehicleList& list = scenes::selectableVehicleList();
  ASSERT_GE(list.vehicles.size(), 6u);
  EXPECT_EQ(list.vehicles.front().price, 0);
  std::set<std::string> names;
  std::set<std::tuple<float, float, float>> looks;  // length, height, paint
  std::set<std::tuple<float, float, float>> drives; // mass, torque, top speed
  for (const content::VehicleEntry& v : list.vehicles) {
    names.insert(v.name);
    const engine::VehicleDefinition def = scenes::vehicleDefinitionOf(v);
    // The paint is folded into one number: pure red gives 1, green 2 and blue 4. Different mixes
    // can share a sum, as 1, 0.5, 0 also gives 2, so a new bus of the same length and height needs
    // a different sum.
    looks.insert({def.length, def.height, v.paint.r + 2 * v.paint.g + 4 * v.paint.b});
    drives.insert({def.mass, def.engineTorque, def.maximumSpeed});
    EXPECT_GE(v.price, 0);
  }
  EXPECT_EQ(names.size(), list.vehicles.size());
  EXPECT_EQ(looks.size(), list.vehicles.size());
  // Buses may share a handling, so four different drives are enough, while names and looks must
  // differ for every bus.
  EXPECT_GE(drives.size(), 4u);
}

TEST(VehicleListTest, PresetsScaleTheModelsMakeAndHandling) {
  content::VehicleEntry e;
  e.model = content::VehicleModel::Bus;
  e.size = {1.2f, 1.0f, 1.1f};
  e.handling = {1.5f, 1.25f, 0.9f, 1.1f};
  const engine::VehicleDefinition& base = engine::vehicleDefinition(engine::VehicleKind::Bus);
  const engine::VehicleDefinition def = scenes::vehicleDefinitionOf(e);
  EXPECT_FLOAT_EQ(def.length, base.length * 1.2f);
  EXPECT_FLOAT_EQ(def.wheelbase, base.wheelbase * 1.2f);
  EXPECT_FLOAT_EQ(def.height, base.height * 1.1f);
  // Mass takes two factors, the length's 1.2 and the handling's 1.5, so the vehicle becomes 1.8
  // times as heavy; the height factor of 1.1 does not enter.
  EXPECT_FLOAT_EQ(def.mass, base.mass * 1.2f * 1.5f);
  EXPECT_FLOAT_EQ(def.engineTorque, base.engineTorque * 1.25f);
  EXPECT_FLOAT_EQ(def.maximumSpeed, base.maximumSpeed * 0.9f);
  e.model = content::VehicleModel::SchoolBus;
  EXPECT_EQ(scenes::vehicleDefinitionOf(e).kind, engine::VehicleKind::SchoolBus);
}

struct BadListCase {
  const char* vehicles; // the "vehicles" member
  const char* message;  // a fragment of the error
};

class BadVehicleListTest : public ::testing::TestWithParam<BadListCase> {};

TEST_P(BadVehicleListTest, NamesTheFileAndTheField) {
  // One file per process: the cases run side by side as separate processes.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("busgame-bad-vehicles-" + std::to_string(::getpid()) + ".json");
  {
    // The inner block closes the stream, so the whole text is written out before the list is
    // loaded.
    std::ofstream out(file);
    // The presets around the vehicles are the same in each case, so the fault lies in the vehicles
    // member. The size "giant" is refused because just standard and huge are defined here.
    out << R"({"sizes": {"standard": {}, "huge": {"length": 1.5}}, "handling": {"balanced": {}}, "vehicles": )"
        << GetParam().vehicles << "}";
  }
  try {
    content::loadVehicleList(file.string());
    // ADD_FAILURE records the failure and carries on, so the temporary file is still removed at
    // the end.
    ADD_FAILURE() << "the list was accepted";
  } catch (const content::ContentError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(file.string()), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
  std::filesystem::remove(file);
}

// The bad rows below repeat this entry with one field changed or left out, apart from the empty
// list.
const char* kGood =
    R"({"name": "A", "price": 0, "model": "bus", "paint": [1, 0, 0], "size": "standard", "handling": "balanced"})";

INSTANTIATE_TEST_SUITE_P(
    Errors, BadVehicleListTest,
    ::testing::Values(
        BadListCase{"[]", "vehicles"},
        BadListCase{
            R"([{"name": "A", "price": 0, "model": "bus", "paint": [1, 0, 0], "size": "giant", "handling": "balanced"}])",
            "vehicles[0].size"},
        BadListCase{
            R"([{"name": "A", "price": 0, "model": "tram", "paint": [1, 0, 0], "size": "standard", "handling": "balanced"}])",
            "vehicles[0].model"},
        BadListCase{
            R"([{"name": "A", "price": -5, "model": "bus", "paint": [1, 0, 0], "size": "standard", "handling": "balanced"}])",
            "vehicles[0].price"},
        BadListCase{R"([{"name": "A", "price": 0, "model": "bus", "paint": [1, 0, 0], "size": "standard"}])",
                    "vehicles[0].handling"}),
    // Named by the field the error must name, so the test names stay the same from run to run.
    [](const ::testing::TestParamInfo<BadListCase>& info) {
      // GoogleTest takes letters, digits and underscores in these names, so other characters
      // become underscores: the second row gives 1_vehicles_0__size. The index in front keeps
      // names unique should two rows expect the same message.
      std::string name = std::to_string(info.index) + "_";
      // isalnum needs a value that fits an unsigned char, so the cast guards against a negative
      // char.
      for (const char* c = info.param.message; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(VehicleListTest, AGoodSmallListLoads) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("busgame-good-vehicles-" + std::to_string(::getpid()) + ".json");
  {
    std::ofstream out(file);
    // The presets are empty objects, so loading succeeds only if their factors may be left out.
    out << R"({"sizes": {"standard": {}}, "handling": {"balanced": {}}, "vehicles": [)" << kGood << "]}";
  }
  const content::VehicleList list = content::loadVehicleList(file.string());
  ASSERT_EQ(list.vehicles.size(), 1u);
  EXPECT_EQ(list.vehicles[0].name, "A");
  EXPECT_FLOAT_EQ(list.vehicles[0].paint.r, 1.0f);
  std::filesystem::remove(file);
}

} // namespace
