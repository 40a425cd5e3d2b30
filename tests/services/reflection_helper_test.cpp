// Deep copies of value records: owned parts are copied, not shared; shared objects stay shared;
// a null source is refused with its message.

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/reflection_helper.h"

using CEUtilities::Helpers::ReflectionHelper;

namespace {

struct Part {
  std::string name;
  std::vector<int> sizes;
};

struct Record {
  int id = 0;
  std::string label;
  std::unique_ptr<Part> owned;
  std::vector<std::unique_ptr<Part>> parts;
  std::shared_ptr<Part> shared; // an object of the scene: never the record's own

  Record() = default;
  Record(const Record& o)
      : id(o.id), label(o.label), owned(ReflectionHelper::DoCopy(o.owned)), parts(ReflectionHelper::DoCopy(o.parts)),
        shared(o.shared) {}
};

TEST(ReflectionHelper, OwnedPartsAreCopiedAndSharedOnesStayShared) {
  Record r;
  r.id = 7;
  r.label = "bus";
  r.owned = std::make_unique<Part>(Part{"engine", {1, 2}});
  r.parts.push_back(std::make_unique<Part>(Part{"door", {3}}));
  r.parts.push_back(nullptr);
  r.shared = std::make_shared<Part>(Part{"scene", {}});

  const std::unique_ptr<Record> copy = ReflectionHelper::DeepCopy(&r);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->id, 7);
  EXPECT_EQ(copy->label, "bus");
  ASSERT_TRUE(copy->owned);
  EXPECT_NE(copy->owned.get(), r.owned.get());
  EXPECT_EQ(copy->owned->sizes, (std::vector<int>{1, 2}));
  ASSERT_EQ(copy->parts.size(), 2u);
  EXPECT_NE(copy->parts[0].get(), r.parts[0].get());
  EXPECT_EQ(copy->parts[0]->name, "door");
  EXPECT_EQ(copy->parts[1], nullptr) << "a null part stays unset";
  EXPECT_EQ(copy->shared.get(), r.shared.get());

  r.owned->sizes.push_back(9); // the copy is its own
  EXPECT_EQ(copy->owned->sizes.size(), 2u);
}

TEST(ReflectionHelper, ANullSourceIsRefused) {
  const Record* none = nullptr;
  try {
    (void)ReflectionHelper::DeepCopy(none);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Object cannot be null");
  }
}

} // namespace
