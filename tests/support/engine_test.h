#pragma once
// A running engine on the simulated clock for one test, with log printing off.

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
  explicit EngineTest(double frameSeconds = 0.02) {
    engine::Log::setPrinting(false);
    engine::EngineConfig c;
    c.simulatedFrameSeconds = frameSeconds;
    engine_ = std::make_unique<engine::Engine>(c);
  }
  ~EngineTest() override {
    engine_.reset();
    engine::Resources::clear();
    engine::Log::setPrinting(true);
  }
  engine::Engine& eng() { return *engine_; }
  void frames(int n) { engine_->stepFrames(n); }
  void seconds(double s) { engine_->stepSeconds(s); }

  // Hook journal for Recorder; it outlives the engine, whose shutdown still runs hooks.
  std::vector<std::string> journal;
  std::unique_ptr<engine::Engine> engine_;
};

// A behaviour that records its hooks into a shared journal as "name:hook".
class Recorder : public engine::Behaviour {
public:
  Recorder(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  std::function<void()> onAwake, onStart, onUpdate;

protected:
  void awake() override { note("awake", onAwake); }
  void onEnable() override { journal_.push_back(label_ + ":enable"); }
  void start() override { note("start", onStart); }
  void update() override { note("update", onUpdate); }
  void fixedUpdate() override { journal_.push_back(label_ + ":fixed"); }
  void lateUpdate() override { journal_.push_back(label_ + ":late"); }
  void onDisable() override { journal_.push_back(label_ + ":disable"); }
  void onDestroy() override { journal_.push_back(label_ + ":destroy"); }

private:
  void note(const char* hook, const std::function<void()>& extra) {
    journal_.push_back(label_ + ":" + hook);
    if (extra) extra();
  }
  std::vector<std::string>& journal_;
  std::string label_;
};

// The entries of a journal that start with a label, in order.
inline std::vector<std::string> entriesOf(const std::vector<std::string>& journal, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : journal)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

} // namespace testing_support
