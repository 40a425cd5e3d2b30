// The garage drawn: each portion's camera frames its part beside the item panel, so a choice
// changes what is seen there; and the bus bought in the garage drives in that look. The
// pictures are written to $BUSGAME_GARAGE_SHOTS when set (to look at them).

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "garage/customizations_manager.h"
#include "platform/window.h"
#include "support/gameplay_fixture.h"

namespace {

class GaragePicture : public testing_support::GameplaySceneFixture {
protected:
  GaragePicture() {
    platform::PresentationConfig c;
    c.video = platform::VideoBackend::Offscreen;
    c.width = 1280;
    c.height = 720;
    presentation = &platform::Presentation::install(eng(), c);
    // Software GL is slow: only the frames looked at are drawn.
    presentation->drawFrames = false;
  }
  void draw() {
    presentation->drawFrames = true;
    frames(1);
    presentation->drawFrames = false;
  }
  void SetUp() override {
    if (!presentation->hasGraphics()) GTEST_SKIP() << "no GL context: " << presentation->backendError();
  }
  CustomizationsManager& open(int vehicle, int cash) {
    store.setInt(PrefKeys::kSelectedVehicle, vehicle);
    store.setInt(PrefKeys::kCash, cash);
    engine::SceneManager::loadScene(MTS::CUSTOMIZATION_INDEX);
    frames(2);
    return *CustomizationsManager::instance;
  }
  // The mean colour of a box of the last frame around (x, y) from the bottom-left.
  platform::Color mean(int x, int y, int halfW, int halfH) {
    int width = 0, height = 0;
    const std::vector<std::uint8_t> rgba = presentation->readPixels(width, height); // rows from the top
    platform::Color sum{0, 0, 0, 0};
    int n = 0;
    for (int j = std::max(0, y - halfH); j <= std::min(height - 1, y + halfH); ++j)
      for (int i = std::max(0, x - halfW); i <= std::min(width - 1, x + halfW); ++i) {
        const std::size_t at =
            (static_cast<std::size_t>(height - 1 - j) * static_cast<std::size_t>(width) + static_cast<std::size_t>(i)) *
            4;
        sum += platform::Color(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]) / 255.0f;
        ++n;
      }
    return n ? sum / static_cast<float>(n) : sum;
  }
  void save(const std::string& name) {
    const char* dir = std::getenv("BUSGAME_GARAGE_SHOTS");
    const std::filesystem::path folder = dir ? dir : std::filesystem::temp_directory_path().string();
    std::string error;
    EXPECT_TRUE(presentation->saveScreenshot((folder / name).string(), error)) << error;
  }
  platform::Presentation* presentation = nullptr;
};

float difference(platform::Color a, platform::Color b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

// Where the framed part sits: left of the middle, clear of the panel.
constexpr int kPartX = 410;

TEST_F(GaragePicture, EachPortionFramesThePartItChanges) {
  CustomizationsManager& m = open(0, 0);
  struct Case {
    int portion;
    void (CustomizationsManager::*choose)(int);
    int before, after;
    int y, halfW, halfH;
    const char* file;
  };
  const Case cases[] = {
      {0, &CustomizationsManager::PaintBodyColour, 1, 2, 360, 120, 60, "garage_body.png"},
      {3, &CustomizationsManager::PaintRims, 1, 7, 360, 30, 30, "garage_rims.png"},
      {6, &CustomizationsManager::SetPlate, 1, 2, 255, 45, 10, "garage_plate.png"},
  };
  m.SetRim(1); // a closed disc, so its colour fills the rim
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    m.OpenPortion(k.portion);
    (m.*k.choose)(k.before);
    draw();
    const platform::Color was = mean(kPartX, k.y, k.halfW, k.halfH);
    (m.*k.choose)(k.after);
    draw();
    const platform::Color now = mean(kPartX, k.y, k.halfW, k.halfH);
    EXPECT_GT(difference(was, now), 0.25f) << "the part is in view where the camera frames it";
    save(k.file);
  }
}

TEST_F(GaragePicture, TheCustomisedBusDrivesInItsLook) {
  CustomizationsManager& m = open(0, 5000);
  m.PaintBodyColour(5);
  m.SetRim(9);
  m.PaintRims(2);
  m.SetSpoiler(1);
  m.SetPlate(1);
  m.numberPlateTextField->setText("GARAGE 1");
  m.BuyCustomizations();
  m.SaveSettingsAndLeave();
  frames(2);
  store.setInt(PrefKeys::kSelectedVehicle, 0);
  play(0);
  seconds(1.0);
  draw();
  save("garage_bus_in_level.png");
  // The chase camera looks at the bus from behind: the middle of the frame is nearer in hue to
  // the paint bought than to the factory paint.
  const CustomizationsGetter& g = *engine::VehiclePhysics::playerVehicle()
                                       ->transform()
                                       .find("Customizations")
                                       ->gameObject()
                                       .getComponent<CustomizationsGetter>();
  auto hue = [](platform::Color c) { return glm::normalize(engine::Vec3(c.x, c.y, c.z) + engine::Vec3(1e-3f)); };
  const engine::Vec3 seen = hue(mean(640, 330, 60, 30));
  EXPECT_LT(glm::length(seen - hue(g.bodyColours[5])), glm::length(seen - hue(g.bodyColours[0])));
}

} // namespace
