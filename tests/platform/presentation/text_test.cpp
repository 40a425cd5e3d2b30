// Rich-text tags, UTF-8 decoding and text placement.

#include "platform/presentation/text_layout.h"
#include "presentation_fixture.h"

namespace {

using platform::Color;
using platform::detail::parseRichText;

TEST(RichText, ColourTagsSplitRuns) {
  const Color base{1, 1, 1, 1};
  const auto runs = parseRichText("Stop at <color=Green>green</color> and <color=#ff0000>red</color>!", base, false);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[1].text, "green");
  EXPECT_EQ(runs[1].color, Color(0, 0.5f, 0, 1));
  EXPECT_EQ(runs[3].text, "red");
  EXPECT_EQ(runs[3].color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[4].text, "!");
  EXPECT_EQ(runs[4].color, base);
}

TEST(RichText, NestingBoldAndMalformedTags) {
  const Color base{1, 1, 1, 1};
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"<b>Fine</b>: <color=yellow>-<b>100</b></color>", {"Fine", ": ", "-", "100"}},
      {"<color=nosuch>x</color>", {"<color=nosuch>x</color>"}}, // unknown colour: kept as text
      {"a < b > c", {"a < b > c"}},
      {"</color>closing only", {"</color>closing only"}},
      {"<color=#0f0>unclosed", {"unclosed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> got;
    for (const auto& r : parseRichText(c.text, base, false)) got.push_back(r.text);
    EXPECT_EQ(got, c.pieces);
  }
  const auto runs = parseRichText("<b>Fine</b> x", base, false);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_FALSE(runs[1].bold);
}

TEST(ColorNames, NamesAndHexForms) {
  EXPECT_EQ(platform::parseColor("Red"), Color(1, 0, 0, 1));
  EXPECT_EQ(platform::parseColor("#00ff00"), Color(0, 1, 0, 1));
  EXPECT_EQ(platform::parseColor("#00f"), Color(0, 0, 1, 1));
  EXPECT_EQ(platform::parseColor("#ff000080")->w, 128 / 255.0f);
  EXPECT_FALSE(platform::parseColor("#12345"));
  EXPECT_FALSE(platform::parseColor("#gg0000"));
  EXPECT_FALSE(platform::parseColor(""));
}

TEST(TextLayout, WrappedTextStaysInsideItsRectangle) {
  const auto& f = platform::detail::font(false);
  if (!f.loaded) GTEST_SKIP() << platform::detail::fontError();
  const platform::Rect r{100, 100, 200, 300};
  const auto glyphs = platform::detail::layoutText({{"Drive to the bus stop and let the passengers on", {1, 1, 1, 1}}},
                                                   r, 24, platform::TextAnchor::UpperLeft, true, false);
  ASSERT_FALSE(glyphs.empty());
  float top = 0, bottom = 1e9f;
  for (const auto& g : glyphs) {
    EXPECT_GE(g.quad.x, r.x - 2);
    EXPECT_LE(g.quad.xMax(), r.xMax() + 2);
    top = std::max(top, g.quad.yMax());
    bottom = std::min(bottom, g.quad.y);
  }
  EXPECT_LE(top, r.yMax() + 2);
  EXPECT_GT(top - bottom, 24 * 2); // more than one line
  EXPECT_EQ(platform::detail::decodeUtf8("Zoë").size(), 3u);
  EXPECT_EQ(platform::detail::decodeUtf8("\xff").front(), U'?');
}

// A box with no width (a panel folded flat) shows no letters, and a narrow one never wraps
// into lines narrower than a character: a word keeps at least one letter on each line.
TEST(TextLayout, NoTextInABoxWithoutWidthAndNoLineNarrowerThanACharacter) {
  const auto& f = platform::detail::font(false);
  if (!f.loaded) GTEST_SKIP() << platform::detail::fontError();
  using platform::detail::layoutText;
  const std::vector<platform::detail::TextRun> said{{"Wow! The seats are comfortable.", {1, 1, 1, 1}}};
  for (float width : {0.0f, -5.0f}) {
    SCOPED_TRACE(width);
    EXPECT_TRUE(layoutText(said, {10, 10, width, 40}, 20, platform::TextAnchor::MiddleLeft, true, false).empty());
  }
  // Two pixels wide: each letter on a line of its own, every line holding one.
  const auto glyphs =
      layoutText({{"WWW", {1, 1, 1, 1}}}, {10, 10, 2, 200}, 20, platform::TextAnchor::UpperLeft, true, false);
  ASSERT_EQ(glyphs.size(), 3u);
  for (std::size_t i = 1; i < glyphs.size(); ++i) EXPECT_LT(glyphs[i].quad.y, glyphs[i - 1].quad.y - 10);
  // Without wrapping the same box keeps the word on one line.
  const auto line =
      layoutText({{"WWW", {1, 1, 1, 1}}}, {10, 10, 2, 200}, 20, platform::TextAnchor::UpperLeft, false, false);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_FLOAT_EQ(line[0].quad.y, line[2].quad.y);
}

} // namespace
