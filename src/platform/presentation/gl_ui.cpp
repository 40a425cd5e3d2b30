// The widget pass: images (sliced, filled, rotated), texts and immediate-mode labels, in
// screen pixels, batched until a clip or a camera texture changes.

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/presentation/gl_renderer.h"
#include "platform/presentation/sprites.h"
#include "platform/presentation/text_layout.h"
#include "platform/presentation/ui_tree.h"

namespace platform::detail {

namespace {
// Floats because the mode is stored in each vertex beside its colour. flushUi turns it into an
// index into uiPrograms_, so the values must follow the order of that array.
constexpr float kModeSprite = 0, kModeFont = 1, kModeFontBold = 2, kModeImage = 3, kModeSolid = 4;

// Clips an axis-aligned textured quad to a box (both in pixels); false when nothing is left.
bool clipQuad(float& x0, float& y0, float& x1, float& y1, float& u0, float& v0, float& u1, float& v1, const Rect& box) {
  // Cuts one axis and moves the texture coordinate in proportion: 0 to 10 with t from 0 to 1, cut
  // at 5, starts at t = 0.5. The span and rate are taken before either cut, so the second cut
  // still uses the original scale. Empty or inverted ranges are refused, which keeps the division
  // away from zero.
  auto clipAxis = [](float& a0, float& a1, float& t0, float& t1, float lo, float hi) {
    if (a1 <= lo || a0 >= hi || a1 <= a0) return false;
    const float span = a1 - a0, ts = t1 - t0;
    if (a0 < lo) t0 += ts * (lo - a0) / span, a0 = lo;
    if (a1 > hi) t1 -= ts * (a1 - hi) / span, a1 = hi;
    return true;
  };
  // The v pair is passed in reverse because v1 belongs to the lower edge y0. On false the values
  // may be half changed and must not be used.
  return clipAxis(x0, x1, u0, u1, box.x, box.xMax()) && clipAxis(y0, y1, v1, v0, box.y, box.yMax());
}
} // namespace

// Only appends six vertices to ui_; flushUi draws them later. The rotation is in radians,
// counter-clockwise about the pivot since y goes up.
void GlRenderer::uiQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c,
                        float mode, float rotation, engine::Vec2 pivot) {
  // v0 is the top of the picture, v1 its bottom.
  engine::Vec2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (rotation != 0) {
    const float cs = std::cos(rotation), sn = std::sin(rotation);
    for (auto& q : p) {
      const engine::Vec2 d = q - pivot;
      q = pivot + engine::Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    }
  }
  // Corner 0 is the bottom left, so it takes v1, the picture's bottom.
  const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  for (int i : {0, 1, 2, 0, 2, 3}) ui_.push_back({p[i].x, p[i].y, uv[i][0], uv[i][1], c.x, c.y, c.z, c.w, mode});
}

// Draws the waiting vertices under the stored scissor box and empties the batch. The vertex array
// must already be bound, as drawUi does. An empty batch returns before touching any GL state. Pass
// 0 when the batch holds no image quads.
void GlRenderer::flushUi(GLuint imageTexture) {
  if (ui_.empty()) return;
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, imageTexture);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.size() * sizeof(UiVertex)), ui_.data(), GL_STREAM_DRAW);
  if (uiScissorOn_) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(uiScissor_[0], uiScissor_[1], uiScissor_[2], uiScissor_[3]);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  // Runs of one mode in the order they came, each with its mode's program: blending gives the
  // same picture as one draw of the whole batch.
  std::size_t start = 0;
  // Order matters for blending, so equal modes are joined only when adjacent: modes 0 0 1 1 0 take
  // three draws.
  while (start < ui_.size()) {
    const float mode = ui_[start].mode;
    std::size_t end = start + 1;
    while (end < ui_.size() && ui_[end].mode == mode) ++end;
    glUseProgram(uiPrograms_[std::clamp(static_cast<int>(mode), 0, kUiModes - 1)]);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start), static_cast<GLsizei>(end - start));
    ++drawCalls_;
    start = end;
  }
  ui_.clear();
}

// The item's graphic must be an Image; drawUi checks this before calling. An image with a texture
// is drawn whole, while sprites go on to the fill and slice handling.
void GlRenderer::uiImage(const UiItem& item) {
  const auto& img = static_cast<const Image&>(*item.graphic);
  const Color c = img.effectiveColor();
  if (c.w <= 0.002f) return;
  const Rect r = item.rect;
  if (r.width <= 0 || r.height <= 0) return;
  const float rot = img.transform().localEulerAngles().z;
  // Brings 350 degrees to -10 before converting to radians. An angle of exactly 0 selects the
  // unrotated path below.
  const float angle = (rot > 180 ? rot - 360 : rot) * engine::kDeg2Rad;
  const engine::Vec2 pivot = r.center();

  if (!img.texture.empty()) {
    const GLuint tex = textureFor(img.texture);
    if (!tex) return;
    // A batch can have only one image texture, so the earlier widgets are drawn first to keep
    // their place in the order, then this quad alone with its own texture.
    flushUi(0);
    uiQuad(r.x, r.y, r.xMax(), r.yMax(), 0, 1, 1, 0, c, kModeImage, angle, pivot);
    flushUi(tex);
    return;
  }

  const SpriteEntry& e = spriteAtlas().find(img.sprite);
  const bool filled = img.type == ImageType::Filled;
  const float f = img.fillAmount();
  if (filled && f <= 0) return;

  if (filled && img.fillMethod == FillMethod::Radial360 && f < 1) {
    // A clockwise sweep from the top: a fan from the centre through the outline.
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * f)));
    const float total = 2 * engine::kPi * f;
    // Gives the point of the unit square's outline in the direction a, measured from the top.
    // Scaling makes the larger component 0.5: a = 0 gives (0.5, 1), and an eighth of a turn gives
    // the corner (1, 1). Counter-clockwise mirrors x only.
    auto at = [&](float a) {
      const float dx = std::sin(a), dy = std::cos(a);
      const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
      return engine::Vec2(0.5f + dx * k * (img.fillClockwise ? 1 : -1), 0.5f + dy * k);
    };
    auto emit = [&](engine::Vec2 t) {
      const float x = r.x + t.x * r.width, y = r.y + t.y * r.height;
      const float u = e.u0 + (e.u1 - e.u0) * t.x, v = e.v1 - (e.v1 - e.v0) * t.y;
      ui_.push_back({x, y, u, v, c.x, c.y, c.z, c.w, kModeSprite});
    };
    // Corners of the outline must be hit exactly, so split the sweep at them.
    std::vector<float> cuts{0};
    // The corners lie at odd multiples of an eighth of a turn. With half the image filled, total
    // is pi, so the first two are added.
    for (float corner : {0.25f, 0.75f, 1.25f, 1.75f})
      if (corner * engine::kPi < total) cuts.push_back(corner * engine::kPi);
    for (int i = 1; i <= steps; ++i) cuts.push_back(total * static_cast<float>(i) / static_cast<float>(steps));
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      // A step can fall on a corner, as step 8 of 32 does at half fill, and would leave a triangle
      // without area.
      if (cuts[i + 1] - cuts[i] < 1e-6f) continue;
      emit({0.5f, 0.5f});
      emit(at(cuts[i]));
      emit(at(cuts[i + 1]));
    }
    return;
  }

  // The filled part as a clip box.
  Rect clip = r;
  // Origin 1 keeps the right or top end, other values the left or bottom. A 200 wide image at 0.25
  // is 50 wide, starting at r.x + 150 for origin 1. Methods other than Horizontal fill along the
  // height.
  if (filled && f < 1) {
    if (img.fillMethod == FillMethod::Horizontal) {
      clip.width = r.width * f;
      if (img.fillOrigin == 1) clip.x = r.xMax() - clip.width;
    } else {
      clip.height = r.height * f;
      if (img.fillOrigin == 1) clip.y = r.yMax() - clip.height;
    }
  }
  auto piece = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    if (angle != 0) {
      uiQuad(x0, y0, x1, y1, u0, v0, u1, v1, c, kModeSprite, angle, pivot);
      return;
    }
    if (clipQuad(x0, y0, x1, y1, u0, v0, u1, v1, clip)) uiQuad(x0, y0, x1, y1, u0, v0, u1, v1, c, kModeSprite);
  };
  if (e.border <= 0) {
    piece(r.x, r.y, r.xMax(), r.yMax(), e.u0, e.v0, e.u1, e.v1);
    return;
  }
  // Nine slices: corners keep their size, edges and middle stretch.
  Canvas* cv = Canvas::of(img.gameObject());
  const float scale = cv ? cv->scaleFactor() : 1.0f;
  // The corner size is capped at half of each side so opposite corners never overlap. With 32
  // border pixels and a scale of 1 the corner is 16, but a widget 20 wide gets 10; the middle
  // column is then empty and the loop skips it.
  const float b = std::min({e.borderPixels * scale * 0.5f, r.width * 0.5f, r.height * 0.5f});
  // The border is a fraction of the sprite's atlas area here, while b is its size on screen; the
  // two are independent, so squeezed corners still show their whole picture.
  const float bu = (e.u1 - e.u0) * e.border, bv = (e.v1 - e.v0) * e.border;
  const float xs[4] = {r.x, r.x + b, r.xMax() - b, r.xMax()};
  const float ys[4] = {r.y, r.y + b, r.yMax() - b, r.yMax()};
  const float us[4] = {e.u0, e.u0 + bu, e.u1 - bu, e.u1};
  const float vs[4] = {e.v1, e.v1 - bv, e.v0 + bv, e.v0}; // bottom to top
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        piece(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j]);
}

void GlRenderer::uiText(const UiItem& item) {
  const auto& t = static_cast<const Text&>(*item.graphic);
  if (t.text.empty()) return;
  const Color base = t.effectiveColor();
  if (base.w <= 0.002f) return;
  Canvas* cv = Canvas::of(t.gameObject());
  // Text shrinks with its widget parents: a panel folded to nothing shows no letters.
  const engine::Vec2 folded = RectTransform::of(t.gameObject()).drawScale();
  // The smaller of the two axes decides, so folding a panel in one direction shrinks its letters
  // evenly. Taking absolute values lets a mirrored parent count by its size.
  const float scale = (cv ? cv->scaleFactor() : 1.0f) * std::min(std::abs(folded.x), std::abs(folded.y));
  if (scale < 0.02f) return;
  std::vector<TextRun> runs =
      t.richText ? parseRichText(t.text, base, t.bold) : std::vector<TextRun>{{t.text, base, t.bold}};
  // Runs still in the base colour are left alone; a run with another colour from the markup is
  // multiplied by the item's and the tint's alpha, so it fades with the rest.
  for (TextRun& run : runs)
    if (run.color != base) run.color.w *= item.alpha * t.tint.w;
  const auto glyphs = layoutText(runs, item.rect, t.fontSize * scale, t.alignment, t.wrap, t.bestFit);
  // A soft shadow keeps light text readable over the scene.
  const float lum = 0.3f * base.x + 0.59f * base.y + 0.11f * base.z;
  if (lum > 0.6f) {
    // At a scaled size of 50 the shadow sits 3 pixels right and down, and it is never closer than
    // 1. All shadows are queued before any letter, so none darkens a neighbouring glyph.
    const float off = std::max(1.0f, t.fontSize * scale * 0.06f);
    for (const PlacedGlyph& g : glyphs)
      uiQuad(g.quad.x + off, g.quad.y - off, g.quad.xMax() + off, g.quad.yMax() - off, g.u0, g.v0, g.u1, g.v1,
             {0, 0, 0, 0.45f * g.color.w}, g.bold ? kModeFontBold : kModeFont);
  }
  for (const PlacedGlyph& g : glyphs)
    uiQuad(g.quad.x, g.quad.y, g.quad.xMax(), g.quad.yMax(), g.u0, g.v0, g.u1, g.v1, g.color,
           g.bold ? kModeFontBold : kModeFont);
}

// Draws widgets in the order collectUi gives, then the focus ring, then immediate-mode commands,
// each layer over the last. It changes depth, culling, blend and scissor state and leaves all four
// off, so a pass that follows must enable what it needs.
void GlRenderer::drawUi(int width, int height) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of 1 so that coverage adds up: 0.5 drawn over 0 stores 0.5,
  // where the colour factors would store 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width, height);
  for (GLuint p : uiPrograms_) {
    glUseProgram(p);
    glUniform2f(glGetUniformLocation(p, "uScreen"), static_cast<float>(width), static_cast<float>(height));
  }
  // Units 0 to 2 stay bound for the whole pass; unit 3 is left to flushUi for image textures.
  const GLuint units[3] = {spriteTex_, fontTex_, fontBoldTex_};
  for (int i = 0; i < 3; ++i) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
    glBindTexture(GL_TEXTURE_2D, units[i]);
  }
  glBindVertexArray(uiVao_);
  ui_.clear();
  uiScissorOn_ = false;

  for (const UiItem& item : collectUi()) {
    // A change of clip ends the batch.
    const bool wantClip = item.clipped;
    int box[4] = {0, 0, 0, 0};
    if (wantClip) {
      box[0] = static_cast<int>(std::floor(item.clip.x));
      box[1] = static_cast<int>(std::floor(item.clip.y));
      // glScissor rejects negative sizes, so an inverted clip becomes an empty one.
      box[2] = std::max(0, static_cast<int>(std::ceil(item.clip.width)));
      box[3] = std::max(0, static_cast<int>(std::ceil(item.clip.height)));
    }
    // The waiting vertices were queued under the old box, so they are drawn before the new one is
    // stored. Neighbours sharing a clip box stay in one batch.
    if (wantClip != uiScissorOn_ || (wantClip && !std::equal(box, box + 4, uiScissor_))) {
      flushUi(0);
      uiScissorOn_ = wantClip;
      std::copy_n(box, 4, uiScissor_);
    }
    if (!item.graphic->isActiveAndEnabled()) continue;
    if (dynamic_cast<const Image*>(item.graphic))
      uiImage(item);
    else if (dynamic_cast<const Text*>(item.graphic))
      uiText(item);
  }
  // Flushing before the switch draws the last widgets under their own clip and leaves the ring
  // unclipped.
  flushUi(0);
  uiScissorOn_ = false;

  // The keyboard and controller focus: a ring just outside the focused widget.
  if (const Selectable* f = EventSystem::navigationFocus()) {
    const Rect r = RectTransform::of(f->gameObject()).screenRect();
    // Thickness follows the screen: 3 pixels at a height of 540, 6 at 1080, and never under 3. The
    // gap equals it, so the ring starts twice that far outside the widget.
    const float t = std::max(3.0f, std::round(static_cast<float>(height) / 180.0f)), gap = t;
    const float x0 = r.x - gap - t, y0 = r.y - gap - t, x1 = r.xMax() + gap + t, y1 = r.yMax() + gap + t;
    const Color ring{1.0f, 0.86f, 0.2f, 1.0f};
    uiQuad(x0, y0, x1, y0 + t, 0, 0, 1, 1, ring, kModeSolid);
    uiQuad(x0, y1 - t, x1, y1, 0, 0, 1, 1, ring, kModeSolid);
    uiQuad(x0, y0, x0 + t, y1, 0, 0, 1, 1, ring, kModeSolid);
    uiQuad(x1 - t, y0, x1, y1, 0, 0, 1, 1, ring, kModeSolid);
    flushUi(0);
  }

  // Immediate-mode labels and boxes on top of everything.
  for (const GuiCommand& g : uiState().gui) {
    if (g.isBox) {
      uiQuad(g.rect.x, g.rect.y, g.rect.xMax(), g.rect.yMax(), 0, 0, 1, 1, g.color, kModeSolid);
      continue;
    }
    // Labels wrap within their rectangle and keep the requested size, since best fit is off. They
    // use the plain font only.
    const auto glyphs = layoutText({{g.text, g.color, false}}, g.rect, g.fontSize, TextAnchor::UpperLeft, true, false);
    for (const PlacedGlyph& p : glyphs)
      uiQuad(p.quad.x, p.quad.y, p.quad.xMax(), p.quad.yMax(), p.u0, p.v0, p.u1, p.v1, p.color, kModeFont);
  }
  flushUi(0);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

} // namespace platform::detail
