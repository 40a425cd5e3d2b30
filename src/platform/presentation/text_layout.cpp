// Font baking and text placement.

#include "platform/presentation/text_layout.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace platform::detail {

// Never fails: each bad byte becomes one '?' and decoding resumes at the next byte, so damaged
// text still yields its readable part.
std::vector<char32_t> decodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte matches no pattern and gets 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      out.push_back(U'?');
      ++i;
      continue;
    }
    // Keeps the payload bits of the first byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3
    // and 4. For C3 A9 that leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : U'?');
    // After a broken sequence only the first byte is skipped, so C3 followed by 'A' reads as '?'
    // and then 'A'.
    i += ok ? static_cast<std::size_t>(len) : 1;
  }
  return out;
}

// Collects characters in current and closes the run whenever a tag changes the style. Tags it
// accepts are dropped; any other '<' falls through to the end of the loop and is copied like
// ordinary text.
std::vector<TextRun> parseRichText(std::string_view text, Color base, bool bold) {
  std::vector<TextRun> runs;
  // The base colour stays at the bottom: a closing tag pops only while more than one colour is
  // held, so back() is always valid.
  std::vector<Color> colorStack{base};
  int boldDepth = 0;
  std::string current;
  // Must run before the colour or depth changes, since it stamps the waiting text with the style
  // in force. Empty text makes no run, so adjacent tags leave none behind.
  auto flush = [&] {
    if (!current.empty()) runs.push_back({current, colorStack.back(), bold || boldDepth > 0});
    current.clear();
  };
  // Close tags only count when they match an open one.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const std::size_t end = text.find('>', i);
      if (end != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, end - i - 1);
        if (tag.rfind("color=", 0) == 0) {
          std::string_view v = tag.substr(6);
          // Accepts a quoted value as well: "red" in quotes becomes red. The size check keeps the
          // length from wrapping below zero.
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
          if (auto c = parseColor(v)) {
            flush();
            colorStack.push_back(*c);
            i = end + 1;
            continue;
          }
        } else if (tag == "/color" && colorStack.size() > 1) {
          flush();
          colorStack.pop_back();
          i = end + 1;
          continue;
        } else if (tag == "b") {
          flush();
          // A depth and not a flag, so an inner closing tag leaves the outer bold in force.
          ++boldDepth;
          i = end + 1;
          continue;
        } else if (tag == "/b" && boldDepth > 0) {
          flush();
          --boldDepth;
          i = end + 1;
          continue;
        }
      }
    }
    current.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

namespace {
// One message shared by both fonts; a later failure replaces an earlier one.
std::string& errorText() {
  static std::string e;
  return e;
}

// Reads one font file and draws its characters into a coverage atlas at 48 pixels. On failure it
// logs the reason and returns a font with loaded still false, which layoutText checks.
BakedFont bake(const char* path) {
  BakedFont f;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errorText() = std::string("cannot read the font file ") + path + " (install fonts-dejavu-core)";
    engine::Log::error(errorText());
    return f;
  }
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  f.atlas.assign(static_cast<std::size_t>(f.atlasWidth * f.atlasHeight), 0);
  stbtt_bakedchar baked[BakedFont::kCount];
  const int rows = stbtt_BakeFontBitmap(data.data(), 0, BakedFont::kBakeSize, f.atlas.data(), f.atlasWidth,
                                        f.atlasHeight, BakedFont::kFirst, BakedFont::kCount, baked);
  if (rows == 0) {
    errorText() = std::string("the font file ") + path + " is not a font stb_truetype can read";
    engine::Log::error(errorText());
    return f;
  }
  stbtt_fontinfo info;
  stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  // Font units are scaled to pixels at the bake size, the same units as the glyph boxes, so one
  // later factor resizes both.
  const float scale = stbtt_ScaleForPixelHeight(&info, BakedFont::kBakeSize);
  f.ascent = static_cast<float>(asc) * scale;
  f.descent = static_cast<float>(desc) * scale;
  f.lineGap = static_cast<float>(gap) * scale;
  for (int i = 0; i < BakedFont::kCount; ++i) {
    const stbtt_bakedchar& b = baked[i];
    // The box is the pen offset plus the bitmap's size: xoff 2 with x0 = 100 and x1 = 124 gives
    // 2..26. Texture coordinates are divided by the atlas size.
    f.glyphs[i] = {b.xoff,
                   b.yoff,
                   b.xoff + static_cast<float>(b.x1 - b.x0),
                   b.yoff + static_cast<float>(b.y1 - b.y0),
                   static_cast<float>(b.x0) / static_cast<float>(f.atlasWidth),
                   static_cast<float>(b.y0) / static_cast<float>(f.atlasHeight),
                   static_cast<float>(b.x1) / static_cast<float>(f.atlasWidth),
                   static_cast<float>(b.y1) / static_cast<float>(f.atlasHeight),
                   b.xadvance};
  }
  f.loaded = true;
  return f;
}
} // namespace

const BakedFont::Glyph& BakedFont::glyph(char32_t c) const {
  // Anything outside 32..255 draws as '?', which also keeps the index in range: 'A' (65) is glyph
  // 33.
  if (c < static_cast<char32_t>(kFirst) || c >= static_cast<char32_t>(kFirst + kCount)) c = U'?';
  return glyphs[c - kFirst];
}

// The first call loads both weights, whichever one is asked for.
const BakedFont& font(bool bold) {
  static const BakedFont regular = bake("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  static const BakedFont heavy = bake("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  return bold ? heavy : regular;
}

// Fonts load on first use, so this says nothing about them until font() has been called.
const std::string& fontError() { return errorText(); }

namespace {
// A character with its own style, so that lines can break without regard to where runs end.
struct Glyphic {
  char32_t cp;
  Color color;
  bool bold;
};

float advanceOf(const Glyphic& g, float scale) { return font(g.bold).glyph(g.cp).advance * scale; }

// Breaks into lines at newlines and, when wrapping, at the last space that fits.
std::vector<std::vector<Glyphic>> breakLines(const std::vector<Glyphic>& all, float width, float scale, bool wrap) {
  // Starts with one line so that back() is valid. Each newline opens another, so text ending in a
  // newline has an empty last line.
  std::vector<std::vector<Glyphic>> lines(1);
  float lineWidth = 0;
  for (const Glyphic& g : all) {
    if (g.cp == U'\n') {
      lines.emplace_back();
      lineWidth = 0;
      continue;
    }
    const float adv = advanceOf(g, scale);
    auto& line = lines.back();
    // An empty line takes a glyph however wide it is, so every line makes progress. Spaces never
    // cause a break; they hang past the edge.
    if (wrap && lineWidth + adv > width && !line.empty() && g.cp != U' ') {
      // Move the last word to a new line when there is a space to break at.
      auto space = std::find_if(line.rbegin(), line.rend(), [](const Glyphic& x) { return x.cp == U' '; });
      // With no space on the line, carry stays empty and the word is split here. Otherwise the
      // space is dropped: "ab cd" in room for four equal glyphs breaks at 'd' into "ab" and "c",
      // and 'd' then joins the 'c'.
      std::vector<Glyphic> carry;
      if (space != line.rend()) {
        auto cut = space.base(); // first glyph after the space
        carry.assign(cut, line.end());
        line.erase(cut - 1, line.end());
      }
      // Growing lines can move its elements, so the reference line must not be used after this;
      // the code below goes through back() again.
      lines.push_back(std::move(carry));
      lineWidth = 0;
      for (const Glyphic& c : lines.back()) lineWidth += advanceOf(c, scale);
    }
    lines.back().push_back(g);
    lineWidth += adv;
  }
  return lines;
}

float widthOf(const std::vector<Glyphic>& line, float scale) {
  float w = 0;
  for (const Glyphic& g : line) w += advanceOf(g, scale);
  return w;
}
} // namespace

float measureLine(std::string_view text, float fontSize, bool bold) {
  const float scale = fontSize / BakedFont::kBakeSize;
  float w = 0;
  for (char32_t c : decodeUtf8(text)) w += font(bold).glyph(c).advance * scale;
  return w;
}

// Flattens the runs to styled characters, breaks them into lines, shrinks the size if bestFit
// asks, then walks a pen along each line. Returns nothing for empty text, a size of zero or less,
// or when the regular font did not load.
std::vector<PlacedGlyph> layoutText(const std::vector<TextRun>& runs, const Rect& rect, float fontSize,
                                    TextAnchor anchor, bool wrap, bool bestFit) {
  std::vector<Glyphic> all;
  for (const TextRun& r : runs)
    for (char32_t c : decodeUtf8(r.text)) all.push_back({c, r.color, r.bold});
  const BakedFont& base = font(false);
  if (!base.loaded || all.empty() || fontSize <= 0) return {};
  // A box with no width holds no text; a narrow one still keeps whole characters on a line.
  if (wrap && rect.width <= 0) return {};

  float size = fontSize;
  std::vector<std::vector<Glyphic>> lines;
  for (;;) {
    const float scale = size / BakedFont::kBakeSize;
    float widestGlyph = 0;
    for (const Glyphic& g : all) widestGlyph = std::max(widestGlyph, advanceOf(g, scale));
    lines = breakLines(all, std::max(rect.width, widestGlyph), scale, wrap);
    // Best fit shrinks by a tenth until the text fits or the size is at most half. From 24 the
    // last try is about 11.5, and it is used even if it does not fit.
    if (!bestFit || size <= fontSize * 0.5f) break;
    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, widthOf(l, scale));
    if (static_cast<float>(lines.size()) * size * 1.15f <= rect.height && widest <= rect.width) break;
    size *= 0.9f;
  }
  const float scale = size / BakedFont::kBakeSize;
  const float lineHeight = size * 1.15f;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Needs anchors numbered row by row from the top left: 5 gives column 2, row 1, so right and
  // middle.
  const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  // Top of the text block, y up.
  float top = row == 0 ? rect.yMax() : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f : rect.y + blockHeight;
  std::vector<PlacedGlyph> out;
  for (const auto& line : lines) {
    const float w = widthOf(line, scale);
    float pen = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) * 0.5f : rect.xMax() - w;
    // Half the line's spare height goes above the text: 3 pixels at size 40, where a line is 46
    // high. The regular font's ascent serves both weights, so mixed runs share a baseline.
    const float baseline = top - (lineHeight - size) * 0.5f - base.ascent * scale * 0.95f;
    for (const Glyphic& g : line) {
      const BakedFont::Glyph& gl = font(g.bold).glyph(g.cp);
      // Glyphs without a picture, such as spaces, get no quad but still move the pen.
      if (gl.x1 > gl.x0) {
        PlacedGlyph p;
        // Glyph boxes have y down and the screen has y up, so y1, the lower edge, gives the quad's
        // bottom.
        p.quad = {pen + gl.x0 * scale, baseline - gl.y1 * scale, (gl.x1 - gl.x0) * scale, (gl.y1 - gl.y0) * scale};
        p.u0 = gl.u0, p.v0 = gl.v0, p.u1 = gl.u1, p.v1 = gl.v1;
        p.color = g.color;
        p.bold = g.bold;
        out.push_back(p);
      }
      pen += gl.advance * scale;
    }
    top -= lineHeight;
  }
  return out;
}

} // namespace platform::detail
