// The results screen of the gameplay scene lists the traffic rules judged during the level:
// a level cleared after a red light was run shows that rule with a red cross, the rules kept
// with a green tick, and a level without a verdict says so. A stop line counts as run only when
// it holds the bus's way and has been closed long enough to stop at.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "driving/instructions_script.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "support/gameplay_fixture.h"
#include "traffic/red_light_status.h"

using namespace engine;

namespace {

struct ShownRow {
  std::string icon, name, mark;
  platform::Color colour;
};

// How a stop line ten metres ahead stands when the bus drives over it.
enum class Line { Red, Green, RedFacingAway, ClosedAsTheBusComes };

class GameplayRuleResults : public testing_support::GameplaySceneFixture {
protected:
  GameplayRuleResults() {
    Device::setSystemMemoryOverrideMB(2048); // no career traffic in the bus's way
    gc = &play(0);
    bus = VehiclePhysics::playerVehicle();
    panel = InstructionsScript::_instance.get();
  }
  ~GameplayRuleResults() override { Device::setSystemMemoryOverrideMB(std::nullopt); }

  void runStopLine(Line how) {
    press(actions::kEngine);
    seconds(2);
    GameObject& line = GameObject::create("StopLine");
    const Transform& t = bus->transform();
    line.transform().setPosition(t.position() + t.forward() * 10.0f + Vec3(0, 1, 0));
    // A line facing away holds the traffic coming the other way.
    line.transform().setRotation(how == Line::RedFacingAway ? t.rotation() * engine::angleAxis(180.0f, vec3::up)
                                                            : t.rotation());
    line.addComponent<BoxCollider>(Vec3(8, 2, 1)).setTrigger(true);
    line.setLayer(RedLightStatus::defineLayer());
    auto& status = line.addComponent<RedLightStatus>();
    frames(1);
    if (how == Line::Green || how == Line::ClosedAsTheBusComes) status.enableGreen();
    Input::setAxis(actions::kThrottle, 1.0f);
    for (int i = 0; i < 250; ++i) {
      frames(1);
      const float ahead = glm::dot(line.transform().position() - bus->transform().position(), t.forward());
      if (how == Line::ClosedAsTheBusComes && status.holding() == false && ahead < 9.0f) status.enableRed();
    }
    Input::setAxis(actions::kThrottle, 0.0f);
  }
  // Clears the level and reads the rows of the rules card on the clear dialogue.
  std::vector<ShownRow> clearAndRead() {
    gc->LevelClear();
    frames(3);
    EXPECT_TRUE(gc->levelClearDialogue->activeInHierarchy());
    std::vector<ShownRow> rows;
    Transform* list = gc->levelClearDialogue->transform().find("RuleVerdicts/Rows");
    EXPECT_NE(list, nullptr);
    if (!list) return rows;
    for (int i = 0; i < list->childCount(); ++i) {
      Transform& r = *list->child(i);
      const auto* icon = r.find("Icon")->gameObject().getComponent<platform::Image>();
      const auto* name = r.find("Name")->gameObject().getComponent<platform::Text>();
      const auto* mark = r.find("Mark")->gameObject().getComponent<platform::Image>();
      rows.push_back({icon->sprite, name->text, mark->sprite, mark->color});
    }
    return rows;
  }
  bool noneShown() const {
    Transform* none = gc->levelClearDialogue->transform().find("RuleVerdicts/None");
    return none && none->gameObject().activeInHierarchy();
  }
  GameControllerScript* gc = nullptr;
  VehiclePhysics* bus = nullptr;
  InstructionsScript* panel = nullptr;
};

TEST_F(GameplayRuleResults, ARedLightRunShowsARedCrossBesideTheRulesKept) {
  ASSERT_NE(panel, nullptr);
  panel->OnTrainPass(); // a crossing zone's verdict for waiting at the barrier
  runStopLine(Line::Red);
  const std::vector<ShownRow> rows = clearAndRead();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].icon, panel->spritesInstructions.Railway);
  EXPECT_EQ(rows[0].name, "Train Pass");
  EXPECT_EQ(rows[0].mark, "Check");
  EXPECT_EQ(rows[0].colour, platform::colors::green);
  EXPECT_EQ(rows[1].icon, panel->spritesInstructions.TrafficSignal);
  EXPECT_EQ(rows[1].name, "Red Light Crossed");
  EXPECT_EQ(rows[1].mark, "Cross");
  EXPECT_EQ(rows[1].colour, platform::colors::red);
  EXPECT_FALSE(noneShown());
}

// A line that does not hold, holds the other way, or closed a moment before the bus reached it
// (too late to stop) is no red light run: the screen has no rule to show.
class GameplayStopLineNotRun : public GameplayRuleResults, public ::testing::WithParamInterface<Line> {};

TEST_P(GameplayStopLineNotRun, LeavesNothingToJudge) {
  runStopLine(GetParam());
  EXPECT_TRUE(clearAndRead().empty());
  EXPECT_TRUE(noneShown());
}

INSTANTIATE_TEST_SUITE_P(Lines, GameplayStopLineNotRun,
                         ::testing::Values(Line::Green, Line::RedFacingAway, Line::ClosedAsTheBusComes),
                         [](const auto& info) {
                           switch (info.param) {
                           case Line::Green: return std::string("Green");
                           case Line::RedFacingAway: return std::string("RedFacingAway");
                           default: return std::string("ClosedAsTheBusComes");
                           }
                         });

} // namespace
