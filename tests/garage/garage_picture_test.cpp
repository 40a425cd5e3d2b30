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

// The pixels that differ between two frames inside the view left free of widgets (right of the
// tabs, left of the item panel, between the top and bottom bars).
int changedInFreeView(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
  int changed = 0;
  for (int y = 90; y < 620; ++y)
    for (int x = 200; x < 660; ++x) {
      const std::size_t at =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      const int d = std::abs(a[at] - b[at]) + std::abs(a[at + 1] - b[at + 1]) + std::abs(a[at + 2] - b[at + 2]);
      if (d > 60) ++changed;
    }
  return changed;
}

TEST_F(GaragePicture, EachPortionFramesThePartItChangesBesideThePanel) {
  CustomizationsManager& m = open(0, 0);
  struct Case {
    int portion;
    void (CustomizationsManager::*choose)(int);
    int before, after;
    const char* file;
  };
  const Case cases[] = {
      {0, &CustomizationsManager::PaintBodyColour, 2, 1, "garage_body.png"},
      {1, &CustomizationsManager::SetRim, 1, 0, "garage_rims.png"},
      {2, &CustomizationsManager::PaintWindowColour, 0, 2, "garage_glass.png"},
      {4, &CustomizationsManager::PaintCalipers, 7, 1, "garage_calipers.png"},
      {5, &CustomizationsManager::SetSpoiler, 0, 1, "garage_spoiler.png"},
      {6, &CustomizationsManager::SetPlate, 1, 2, "garage_plate.png"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    m.OpenPortion(k.portion);
    (m.*k.choose)(k.before);
    draw();
    int width = 0, height = 0;
    const std::vector<std::uint8_t> was = presentation->readPixels(width, height);
    (m.*k.choose)(k.after);
    draw();
    const std::vector<std::uint8_t> now = presentation->readPixels(width, height);
    ASSERT_EQ(width, 1280);
    // A part framed by its camera changes a good patch of the free view; one out of view or
    // behind the panel changes nothing there.
    EXPECT_GT(changedInFreeView(was, now, width), 1500);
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
