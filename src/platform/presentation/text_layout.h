#pragma once
// Fonts baked with stb_truetype, rich-text colour tags and the placing of glyphs in a
// rectangle (wrapping, alignment, best fit).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace platform::detail {

// A run of text with one colour and weight.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
};

// Splits rich text into runs: <color=Name|#hex>...</color> and <b>...</b> nest; unknown or
// unclosed tags are kept as text.
std::vector<TextRun> parseRichText(std::string_view text, Color base, bool bold);

// Code points of UTF-8 text (invalid bytes read as '?').
std::vector<char32_t> decodeUtf8(std::string_view s);

struct BakedFont {
  static constexpr int kFirst = 32, kCount = 224; // code points 32..255
  static constexpr float kBakeSize = 48;
  int atlasWidth = 1024, atlasHeight = 512;
  std::vector<std::uint8_t> atlas; // one byte per pixel, coverage
  struct Glyph {
    float x0, y0, x1, y1; // box relative to the pen, pixels at the bake size, y down
    float u0, v0, u1, v1;
    float advance;
  } glyphs[kCount];
  float ascent = 0, descent = 0, lineGap = 0;
  bool loaded = false;
  const Glyph& glyph(char32_t c) const;
};

// DejaVu Sans (bold or regular), loaded once; an error names the missing file.
const BakedFont& font(bool bold);
const std::string& fontError();

struct PlacedGlyph {
  Rect quad; // screen pixels, bottom-left origin
  float u0, v0, u1, v1;
  Color color;
  bool bold;
};

// Places text in a rectangle (pixels, bottom-left origin).
std::vector<PlacedGlyph> layoutText(const std::vector<TextRun>& runs, const Rect& rect, float fontSize,
                                    TextAnchor anchor, bool wrap, bool bestFit);
// Width of one line of plain text in pixels.
float measureLine(std::string_view text, float fontSize, bool bold);

} // namespace platform::detail
