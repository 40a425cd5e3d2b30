// Signal heads cycling by themselves, crossings switching their two roads, crossings switched
// off by index, and the HUD panel mirroring a head.

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "support/engine_test.h"
#include "traffic/traffic_light_controller.h"
#include "traffic/traffic_light_network.h"
#include "traffic/traffic_light_system.h"
#include "traffic/traffic_light_ui.h"
#include "traffic_light_test_support.h"

namespace {

using engine::GameObject;
using traffic_test::makeHead;
using traffic_test::Shown;
using traffic_test::shown;

// Passing false as the second argument of makeHead leaves a head to cycle by itself; passing true
// leaves it dark until something calls one of its light methods.
class SelfCyclingHeadTest : public testing_support::EngineTest {};

// Unequal times, so a phase that lasts the wrong one of them shows.
constexpr int kGreen = 7, kYellow = 2, kRed = 5;

// The three arrays are indexed by the head's randNum: 0 starts at green, 1 at yellow, 2 at red.
// Each round restarts the head, reads the phase it drew and looks just before and just after that
// phase should end.
TEST_F(SelfCyclingHeadTest, EachEnableStartsAFreshFullCycleAtARandomPhase) {
  // A fixed seed makes the 24 draws the same on each run, so the check that all three phases came
  // up can't fail by chance.
  engine::Random::seed(11);
  TrafficLightSystem& head = makeHead("Head", false, kGreen, kYellow, kRed);
  const Shown startOf[] = {Shown::Green, Shown::Yellow, Shown::Red};
  const Shown after[] = {Shown::Yellow, Shown::Red, Shown::Green};
  const int lasts[] = {kGreen, kYellow, kRed};
  std::set<int> phasesSeen;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Leave the old cycle part-way through a phase: a lingering cycle would cut the new one short.
    seconds(0.7 + 0.9 * (round % 4));
    head.setEnabled(false);
    seconds(0.5);
    head.setEnabled(true);
    const int phase = head.randNum;
    ASSERT_GE(phase, 0);
    ASSERT_LE(phase, 2);
    phasesSeen.insert(phase);
    EXPECT_EQ(shown(head), startOf[phase]);
    // The two waits straddle the change. For phase 0 the head is looked at 6.9 s and 7.1 s after
    // enabling, around the 7 s green; a phase using the yellow or red time would have changed too
    // early.
    seconds(lasts[phase] - 0.1);
    EXPECT_EQ(shown(head), startOf[phase]);
    seconds(0.2);
    EXPECT_EQ(shown(head), after[phase]);
  }
  // Without this, a head that kept drawing the same phase would pass the loop with the other two
  // never tried.
  EXPECT_EQ(phasesSeen, (std::set<int>{0, 1, 2}));
}

TEST_F(SelfCyclingHeadTest, CyclesGreenYellowRedWithItsOwnTimes) {
  TrafficLightSystem& head = makeHead("Head", false, kGreen, kYellow, kRed);
  // Wherever it started, the next green begins a whole cycle of the three times.
  for (int i = 0; i < 2000 && shown(head) != Shown::Green; ++i) frames(1);
  // The loop above also ends when its 2000 frames run out, so the green has to be confirmed before
  // the timed steps rely on it.
  ASSERT_EQ(shown(head), Shown::Green);
  struct Step {
    double after;
    Shown expected;
  };
  // Each wait counts from the step before. From the start of green the looks fall at 6.9, 7.1,
  // 8.9, 9.1, 13.9 and 14.1 s, either side of the changes at 7, 9 and 14 s.
  const Step steps[] = {{kGreen - 0.1, Shown::Green},   {0.2, Shown::Yellow},
                        {kYellow - 0.2, Shown::Yellow}, {0.2, Shown::Red},
                        {kRed - 0.2, Shown::Red},       {0.2, Shown::Green}};
  for (const Step& s : steps) {
    seconds(s.after);
    EXPECT_EQ(shown(head), s.expected);
  }
}

// Sixty seconds is several times any phase used here, so a cycle running on its own would show,
// both before the first command and after the green one.
TEST_F(SelfCyclingHeadTest, AHeadACrossingDrivesNeverCyclesByItself) {
  TrafficLightSystem& head = makeHead("Head", true);
  seconds(60);
  EXPECT_EQ(shown(head), Shown::Dark);
  head.GreenLight();
  seconds(60);
  EXPECT_EQ(shown(head), Shown::Green);
}

// Each crossing is built inactive and gets its heads before it is first enabled, because enabling
// picks the starting phase and starts the lights. Tests enable the crossings themselves.
class CrossingTest : public testing_support::EngineTest {
protected:
  explicit CrossingTest(int crossings = 1) {
    for (int c = 0; c < crossings; ++c) {
      GameObject& g = GameObject::create("Crossing" + std::to_string(c));
      g.setActive(false);
      auto& net = g.addComponent<TrafficLightNetwork>();
      // Two heads on each road, so that group() can tell when only one of them was switched.
      for (int i = 0; i < 2; ++i) {
        net.trafficLightsParallel.emplace_back(&makeHead("Parallel", true));
        net.trafficLightsPerpendicular.emplace_back(&makeHead("Perpendicular", true));
      }
      nets.push_back(&net);
    }
  }
  // What every head of a group shows, or Mixed when they differ.
  static Shown group(const std::vector<engine::Ref<TrafficLightSystem>>& heads) {
    // The group must not be empty, since front() is read without a check.
    const Shown first = shown(*heads.front());
    for (const auto& h : heads)
      if (shown(*h) != first) return Shown::Mixed;
    return first;
  }
  // Enables the crossing until its random starting phase is the one asked for.
  void enableAtPhase(TrafficLightNetwork& net, int phase) {
    // The phase is drawn on enabling, so the crossing is switched off and on until the right one
    // comes. It must be inactive on entry, or the first setActive(true) draws nothing new; on
    // success it is left active.
    for (int attempt = 0; attempt < 60; ++attempt) {
      net.gameObject().setActive(true);
      if (net.randNum == phase) return;
      net.gameObject().setActive(false);
    }
    // FAIL leaves only this helper. The calling test runs on, with the crossing inactive.
    FAIL() << "no enable started at phase " << phase;
  }
  std::vector<TrafficLightNetwork*> nets;
};

struct CrossingSample {
  double at; // seconds after enabling
  Shown parallel, perpendicular;
};

// From phase 1 the crossing shows yellow for 4 s, then 20 s for each road's green, so the samples
// sit just either side of the changes at 4, 24 and 44 s.
TEST_F(CrossingTest, StartingAtYellowShowsAllYellowThenParallelRedThenParallelGreen) {
  TrafficLightNetwork& net = *nets.front();
  enableAtPhase(net, 1);
  const CrossingSample samples[] = {
      {0.05, Shown::Yellow, Shown::Yellow}, {3.9, Shown::Yellow, Shown::Yellow}, {4.1, Shown::Red, Shown::Green},
      {23.9, Shown::Red, Shown::Green},     {24.1, Shown::Green, Shown::Red},    {43.9, Shown::Green, Shown::Red},
      {44.1, Shown::Yellow, Shown::Yellow},
  };
  double now = 0;
  for (const CrossingSample& s : samples) {
    SCOPED_TRACE("at " + std::to_string(s.at) + " s");
    // Sample times are absolute while seconds() moves on from now, so only the difference is
    // waited: 3.9 after 0.05 waits 3.85 s.
    seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(group(net.trafficLightsParallel), s.parallel);
    EXPECT_EQ(group(net.trafficLightsPerpendicular), s.perpendicular);
  }
}

TEST_F(CrossingTest, EachStartingPhaseOpensWithItsColours) {
  TrafficLightNetwork& net = *nets.front();
  struct Start {
    int phase;
    Shown parallel, perpendicular;
  };
  for (const Start& s : {Start{0, Shown::Green, Shown::Red}, Start{1, Shown::Yellow, Shown::Yellow},
                         Start{2, Shown::Red, Shown::Green}}) {
    SCOPED_TRACE("phase " + std::to_string(s.phase));
    // The pass before left the crossing active, and enableAtPhase needs it inactive to draw again.
    net.gameObject().setActive(false);
    enableAtPhase(net, s.phase);
    frames(1);
    EXPECT_EQ(group(net.trafficLightsParallel), s.parallel);
    EXPECT_EQ(group(net.trafficLightsPerpendicular), s.perpendicular);
  }
}

// Three running crossings listed in the controller in the same order as in nets, so an index given
// to CloseLights and an index in stillOn() mean the same crossing.
class CloseLightsTest : public CrossingTest {
protected:
  CloseLightsTest() : CrossingTest(3) {
    GameObject& g = GameObject::create("Controller");
    controller = &g.addComponent<TrafficLightController>();
    for (auto* net : nets) {
      net->gameObject().setActive(true);
      controller->allLights.emplace_back(net);
    }
    seconds(1);
  }
  std::set<int> stillOn() const {
    std::set<int> on;
    for (size_t i = 0; i < nets.size(); ++i)
      if (nets[i]->gameObject().activeSelf()) on.insert(static_cast<int>(i));
    return on;
  }
  TrafficLightController* controller = nullptr;
};

struct CloseCase {
  const char* text;
  std::set<int> stillOn;
  const char* warning; // a fragment of the warning, or nothing
};

class CloseLightsTextTest : public CloseLightsTest, public ::testing::WithParamInterface<CloseCase> {};

// Good pieces take effect even beside bad ones: "0,,2" switches off 0 and 2, leaves {1} and warns
// about piece 1. With no warning expected, the log must stay empty.
TEST_P(CloseLightsTextTest, SwitchesOffTheListedCrossingsAndNamesEveryBadPiece) {
  const CloseCase& c = GetParam();
  engine::LogCapture log;
  controller->CloseLights(std::string(c.text));
  EXPECT_EQ(stillOn(), c.stillOn);
  if (c.warning)
    EXPECT_TRUE(log.contains(c.warning)) << "log lacks: " << c.warning;
  else
    EXPECT_TRUE(log.lines().empty());
  // The crossings switched off are dark and stay so; the others still cycle.
  seconds(50);
  // Fifty seconds outlasts the 44 s cycle, so a closed crossing that was still running would have
  // lit its heads again. The comparison works both ways: closed means dark, open means lit.
  for (size_t i = 0; i < nets.size(); ++i) {
    const bool on = c.stillOn.count(static_cast<int>(i)) > 0;
    for (const auto& h : nets[i]->trafficLightsParallel) EXPECT_EQ(shown(*h) == Shown::Dark, !on) << "crossing " << i;
  }
}

// Pieces count from 0, and an empty text is one empty piece. "1.5" is refused whole rather than
// read as 1, so crossing 1 stays on, while "-1" does read as a number and fails on range instead.
INSTANTIATE_TEST_SUITE_P(Texts, CloseLightsTextTest,
                         ::testing::Values(CloseCase{"0,2", {1}, nullptr}, CloseCase{" 1 ", {0, 2}, nullptr},
                                           CloseCase{"0,,2", {1}, "piece 1 is empty"},
                                           CloseCase{"", {0, 1, 2}, "piece 0 is empty"},
                                           CloseCase{"0,x", {1, 2}, "\"x\" is not a crossing index"},
                                           CloseCase{"1.5,2", {0, 1}, "\"1.5\" is not a crossing index"},
                                           CloseCase{"2,7", {0, 1}, "crossing 7 is out of range"},
                                           CloseCase{"-1", {0, 1, 2}, "crossing -1 is out of range"}));

// With three crossings, 3 is the first index past the end.
TEST_F(CloseLightsTest, TheIndexFormSwitchesOffOneAndRefusesAnIndexPastTheEnd) {
  engine::LogCapture log;
  controller->CloseLights(1);
  EXPECT_EQ(stillOn(), (std::set<int>{0, 2}));
  controller->CloseLights(3);
  EXPECT_EQ(stillOn(), (std::set<int>{0, 2}));
  EXPECT_TRUE(log.contains("crossing 3 is out of range"));
}

TEST_F(CloseLightsTest, ACrossingThatIsGoneIsSkipped) {
  // Destroyed at once, so the controller's entry is already dead when the call comes. nets keeps a
  // plain pointer to it, so stillOn() can't be used after this.
  engine::destroyImmediate(&nets[0]->gameObject());
  engine::LogCapture log;
  controller->CloseLights("0,1");
  EXPECT_TRUE(log.contains("crossing 0 no longer exists"));
  EXPECT_FALSE(nets[1]->gameObject().activeSelf());
}

// A head that shows nothing until told, and a panel that starts hidden with its three lamps lit.
class MirrorTest : public testing_support::EngineTest {
protected:
  MirrorTest() {
    head = &makeHead("Head", true);
    GameObject& g = GameObject::create("TrafficLightUI");
    ui = &g.addComponent<TrafficLightUI>();
    ui->trafficLightUIPanel = &GameObject::create("Panel");
    ui->trafficLightUIPanel->setActive(false);
    for (auto* lamp : {&ui->redLight, &ui->yellowLight, &ui->greenLight}) {
      *lamp = &GameObject::create("PanelLamp", &ui->trafficLightUIPanel->transform());
      (*lamp)->setActive(true); // all lit: the panel must pick one
    }
  }
  // Reads each lamp's own active flag, which hiding the parent panel doesn't change, so the lamps
  // can still be read while the panel is hidden.
  Shown panel() const {
    const bool r = ui->redLight->activeSelf(), y = ui->yellowLight->activeSelf(), g = ui->greenLight->activeSelf();
    if (int(r) + int(y) + int(g) != 1) return r || y || g ? Shown::Mixed : Shown::Dark;
    return r ? Shown::Red : y ? Shown::Yellow : Shown::Green;
  }
  TrafficLightSystem* head = nullptr;
  TrafficLightUI* ui = nullptr;
};

TEST_F(MirrorTest, AShownPanelFollowsItsHeadWithExactlyOneLamp) {
  ui->ToggleLights(true, head);
  EXPECT_TRUE(ui->trafficLightUIPanel->activeSelf());
  frames(1);
  EXPECT_EQ(panel(), Shown::Mixed); // the head shows nothing yet: the panel is left as it was
  struct Switch {
    void (TrafficLightSystem::*light)();
    Shown expected;
  };
  for (const Switch& s :
       {Switch{&TrafficLightSystem::RedLight, Shown::Red}, Switch{&TrafficLightSystem::GreenLight, Shown::Green},
        Switch{&TrafficLightSystem::OrangeLight, Shown::Yellow}}) {
    TrafficLightSystem& h = *head;
    (h.*s.light)();
    // The panel picks up the head's new light as frames run, not at the moment the head switches.
    frames(1);
    EXPECT_EQ(panel(), s.expected);
  }
}

// The green is copied while the panel is shown. The head's later red must not reach the lamps, so
// green is still what they hold.
TEST_F(MirrorTest, AHiddenPanelStopsFollowing) {
  ui->ToggleLights(true, head);
  head->GreenLight();
  frames(1);
  ui->ToggleLights(false, head);
  EXPECT_FALSE(ui->trafficLightUIPanel->activeSelf());
  head->RedLight();
  frames(1);
  EXPECT_EQ(panel(), Shown::Green);
}

TEST_F(MirrorTest, ALampNumberOutsideTheThreeIsRefused) {
  // Lamp 1 is yellow. Lighting it first gives the refused call a known state to leave untouched.
  ui->lightsOnOff(1);
  engine::LogCapture log;
  ui->lightsOnOff(3);
  EXPECT_EQ(panel(), Shown::Yellow);
  EXPECT_TRUE(log.contains("lamp 3 is not"));
}

} // namespace
