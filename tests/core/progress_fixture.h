#pragma once
// A fresh store file installed as the game's store for one test.

#include <gtest/gtest.h>
#include <optional>

#include "platform/engine/log.h"
#include "platform/preference_store.h"
#include "platform/store/temp_folder.h"

class ProgressTest : public ::testing::Test {
protected:
  ProgressTest() { platform::PreferenceStore::install(&store); }

  // Closes the store and opens the file again, as a restart of the game does.
  void restart() {
    store.commit();
    reopened_.emplace(file);
    platform::PreferenceStore::install(&*reopened_);
  }
  platform::PreferenceStore& current() { return platform::PreferenceStore::instance(); }

  store_testing::TempFolder folder;
  std::filesystem::path file = folder / "preferences.db";
  platform::PreferenceStore store{file};

private:
  std::optional<platform::PreferenceStore> reopened_;
};
