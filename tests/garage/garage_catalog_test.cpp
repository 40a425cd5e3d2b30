// The garage's catalogue file: the real one holds every item the garage sells, and a broken
// one is refused with the file, the list and the reason.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "content/json_reader.h"
#include "garage/customization_categories.h"
#include "garage/garage_catalog.h"

namespace {

using garage::Category;

TEST(GarageCatalog, TheGameFileHoldsEveryItemTheGarageSells) {
  // Lists that include item 0 hold one entry more than the category can lock, so 9 lockable rims
  // would need 10 entries. Body colours and spoilers have to match the lockable count itself.
  const garage::GarageCatalog& c = garage::garageCatalog();
  // Item 0 of the body paint is each vehicle's own; every other list starts at item 0.
  EXPECT_EQ(static_cast<int>(c.bodyColours.size()), garage::lockableItems(Category::BodyColour));
  EXPECT_EQ(static_cast<int>(c.rims.size()), garage::lockableItems(Category::Rims) + 1);
  EXPECT_EQ(static_cast<int>(c.glassColours.size()), garage::lockableItems(Category::GlassColour) + 1);
  EXPECT_EQ(static_cast<int>(c.rimsColours.size()), garage::lockableItems(Category::RimsColour) + 1);
  EXPECT_EQ(static_cast<int>(c.caliperColours.size()), garage::lockableItems(Category::CaliperColour) + 1);
  EXPECT_EQ(static_cast<int>(c.spoilers.size()), garage::lockableItems(Category::Spoiler));
  EXPECT_EQ(static_cast<int>(c.plates.size()), garage::lockableItems(Category::Plate) + 1);
  // Every rim style and spoiler kind is on offer.
  for (garage::RimStyle s :
       {garage::RimStyle::Spokes, garage::RimStyle::Disc, garage::RimStyle::SplitSpokes, garage::RimStyle::DeepDish})
    EXPECT_TRUE(std::any_of(c.rims.begin(), c.rims.end(), [s](const auto& r) { return r.style == s; }));
  // The kinds are written out by hand, as the rim styles are above, so a new enum value goes
  // untested until it is added here.
  for (garage::SpoilerKind k : {garage::SpoilerKind::Lip, garage::SpoilerKind::Wing, garage::SpoilerKind::Roof})
    EXPECT_TRUE(std::any_of(c.spoilers.begin(), c.spoilers.end(), [k](const auto& s) { return s.kind == k; }));
}

struct BadFile {
  // Serves twice: as the text shown when the file is accepted and, stripped to letters and digits,
  // as the end of the test's name.
  const char* what;
  // Edits the parsed catalogue in place before it is written out for the loader.
  std::function<void(nlohmann::json&)> spoil;
  const char* message; // a part of the error
};

class BrokenCatalog : public ::testing::TestWithParam<BadFile> {};

TEST_P(BrokenCatalog, IsRefusedNamingTheFileAndTheField) {
  // Starting from the real file makes the one edit the single difference, so the refusal can be
  // put down to it.
  nlohmann::json doc = content::readJsonFile(content::contentPath("garage/customizations.json"));
  GetParam().spoil(doc);
  // A file of its own per case and run: the cases may run side by side.
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string file = "garage_catalog_" + name + "_" + std::to_string(::getpid()) + ".json";
  // A parameterised test's name contains a slash, as in
  // IsRefusedNamingTheFileAndTheField/amissingrim, which would otherwise be read as a folder in
  // the path.
  std::replace(file.begin(), file.end(), '/', '_');
  const auto path = std::filesystem::temp_directory_path() / file;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(path) << doc.dump();
  try {
    garage::loadGarageCatalog(path.string());
    FAIL() << GetParam().what << " was accepted";
  } catch (const content::ContentError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find(path.string()), std::string::npos) << m;
    EXPECT_NE(m.find(GetParam().message), std::string::npos) << m;
  }
  std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCatalog,
    ::testing::Values(
        BadFile{"a missing rim", [](nlohmann::json& d) { d["rims"].erase(0); }, "rims"},
        BadFile{"an extra plate", [](nlohmann::json& d) { d["plates"].push_back(d["plates"][0]); }, "plates"},
        BadFile{"a colour out of range",
                [](nlohmann::json& d) {
                  // One component, 1.5, is out of range; the error must give the index of the
                  // colour in its list.
                  d["glassColours"][2] = {0.5, 1.5, 0.2};
                },
                "glassColours[2]"},
        BadFile{"a colour of two numbers",
                [](nlohmann::json& d) {
                  // nlohmann turns the braces into an array of two numbers, one short of a colour.
                  d["caliperColours"][1] = {0.5, 0.5};
                },
                "caliperColours[1]"},
        BadFile{"an unknown rim style", [](nlohmann::json& d) { d["rims"][5]["style"] = "wire"; }, "rims[5].style"},
        BadFile{"an unknown spoiler kind", [](nlohmann::json& d) { d["spoilers"][3]["kind"] = "fin"; },
                "spoilers[3].kind"},
        BadFile{"a spoked rim of two spokes", [](nlohmann::json& d) { d["rims"][0]["spokes"] = 2; }, "rims[0].spokes"}),
    [](const auto& info) {
      std::string n = info.param.what;
      // Spaces are not allowed in GoogleTest names, so "a missing rim" becomes amissingrim. The
      // shortened texts must stay different from one another, since duplicate names are rejected.
      std::erase_if(n, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
      return n;
    });

} // namespace
