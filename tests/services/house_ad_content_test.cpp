// The house network's content file: the promotions and network defaults it gives, the value
// assets that carry the defaults, and the errors that name the file and the field.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "content/json_reader.h"
#include "core/value_asset.h"
#include "core/value_asset_registry.h"
#include "services/house_ad_content.h"

namespace {

// Feeds small JSON texts through the house ad reader and checks what comes out, either as
// promotions and network settings or as a ContentError. readText writes the text to a real file
// and reads it back, so the whole path from disk is exercised. The defaults pass through the
// ValueAssetRegistry, a singleton shared by the process, so the fixture clears it before and after
// each case. One test reads the game's own file instead of a written one.
class HouseAdContentTest : public ::testing::Test {
protected:
  HouseAdContentTest() { ValueAssetRegistry::instance().clear(); }
  ~HouseAdContentTest() override {
    ValueAssetRegistry::instance().clear();
    std::filesystem::remove_all(dir_);
  }
  house_ads::HouseAdContent readText(const std::string& text) {
    std::filesystem::create_directories(path_.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the reader opens the file.
    std::ofstream(path_) << text;
    return house_ads::readHouseAds(path_.string(), "ads/house_ads.json");
  }
  // Named as the game's own file, so a parse error names it too; one folder per process, as
  // the cases run side by side.
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("busgame_house_ads_test_" + std::to_string(::getpid()));
  // Built from dir_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  std::filesystem::path path_ = dir_ / "ads" / "house_ads.json";
};

TEST_F(HouseAdContentTest, TheGamesFileServesModesVehiclesAndTheGarage) {
  const house_ads::HouseAdContent ads = house_ads::loadHouseAds();
  bool kinds[3] = {};
  for (const auto& p : ads.promotions) {
    EXPECT_FALSE(p.title.empty());
    kinds[0] |= p.kind == "mode";
    kinds[1] |= p.kind == "vehicle";
    kinds[2] |= p.kind == "garage";
  }
  EXPECT_TRUE(kinds[0] && kinds[1] && kinds[2]);
  EXPECT_GT(ads.network.fillRate, 0.0);
  EXPECT_LE(ads.network.fillRate, 1.0);
}

TEST_F(HouseAdContentTest, TheDefaultsBecomeValueAssetsThatRemoteSettingsMayOverwrite) {
  const house_ads::HouseAdContent ads =
      readText(R"({"network": {"loadLatencySeconds": 1.5, "fillRate": 0.25}, "promotions": [
                   {"kind": "garage", "title": "The garage"}]})");
  EXPECT_DOUBLE_EQ(house_ads::settingsFromValueAssets(ads.network).fillRate, 0.25);
  ValueAssetRegistry::instance().find<FloatValue>(house_ads::kFillRateAsset)->SetValue(0.75f);
  // The same ads.network is passed again, yet 0.75 comes back instead of the file's 0.25: the
  // asset's value wins over the argument. The latency was not overwritten and stays at 1.5.
  const platform::AdNetworkSettings s = house_ads::settingsFromValueAssets(ads.network);
  EXPECT_DOUBLE_EQ(s.fillRate, 0.75);
  EXPECT_DOUBLE_EQ(s.loadLatencySeconds, 1.5);
  EXPECT_EQ(ads.promotions.at(0).sprite, "Star") << "the default picture";
}

// The name becomes the suffix of the test's name, so it must be unique and made of letters and
// digits. The message is a fragment that the error has to contain, not the full text.
struct BadCase {
  const char* name;
  const char* text;
  const char* message;
};

class HouseAdContentErrorTest : public HouseAdContentTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(HouseAdContentErrorTest, ABadFileIsRefusedNamingTheFileAndTheField) {
  try {
    readText(GetParam().text);
    // FAIL returns from the test and does not throw a ContentError, so an accepted file is not
    // mistaken for a refusal by the handler below.
    FAIL() << "accepted";
  } catch (const content::ContentError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("ads/house_ads.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HouseAdContentErrorTest,
    ::testing::Values(
        BadCase{"FillRateAboveOne", R"({"network": {"fillRate": 2}, "promotions": [{"kind": "mode", "title": "A"}]})",
                "network.fillRate"},
        BadCase{"UnknownKind", R"({"promotions": [{"kind": "shop", "title": "A"}]})", "promotions[0].kind"},
        BadCase{"EmptyTitle", R"({"promotions": [{"kind": "mode", "title": ""}]})", "promotions[0].title"},
        BadCase{"NoPromotions", R"({"promotions": []})", "promotions"},
        BadCase{"UnknownField", R"({"promotions": [{"kind": "mode", "title": "A", "colour": 1}]})", "colour"},
        BadCase{"NotJson", R"({"promotions": [)", "ads/house_ads.json"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
