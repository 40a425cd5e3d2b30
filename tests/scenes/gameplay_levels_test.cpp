/*
 * Loads the level list from its JSON file and checks that the levels in the gameplay scene, paired
 * with the records by index, and the free roam level carry the same values.
 */
#include <gtest/gtest.h>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "core/level_controller.h"
#include "support/gameplay_fixture.h"
#include "support/level_settings_print.h"

namespace {

class GameplayLevelsTest : public testing_support::GameplaySceneFixture {};

TEST_F(GameplayLevelsTest, EveryLevelObjectCarriesItsRecordsSettingsAndMode) {
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  GameControllerScript& gc = play(0);
  const LevelController& setup = *gc.levelController;
  ASSERT_EQ(setup.allLevels.size(), list.levels.size());
  auto expectSame = [](const Level& level, const content::LevelRecord& r) {
    // The casts narrow both sides to their shared settings, which are compared as a whole. The
    // mode and the starting camera lie outside them and are checked separately.
    EXPECT_EQ(static_cast<const content::LevelSettings&>(level), static_cast<const content::LevelSettings&>(r))
        << level.gameObject().name();
    EXPECT_EQ(static_cast<int>(level.currentModeType), r.mode) << level.gameObject().name();
    EXPECT_EQ(static_cast<bool>(level.startingCameraPosition), r.startingCamera) << level.gameObject().name();
  };
  for (size_t i = 0; i < list.levels.size(); ++i) expectSame(*setup.allLevels[i], list.levels[i]);
  expectSame(*setup.freeRoam, list.freeRoam);
}

} // namespace
