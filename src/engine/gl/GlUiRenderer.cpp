/*
 * Turns the live UI objects into one list of triangles in window pixels and draws it in painting
 * order. Render walks the objects; for each, AddObject works out the clip rectangle and the
 * group's fade and offset, then passes its parts to the Add functions, which all end in Triangle.
 * Triangle appends to vertices_ and opens a new batch when the texture or clip changes, and Draw
 * uploads the list once and issues one draw call per batch. Render and DrawPicture share these
 * lists, and each clears them first, so neither may run inside the other. Init must have succeeded
 * before either is called.
 */
#include "engine/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <glm/common.hpp>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlShaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ReferenceFrame.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

// The values are the numbers kUiFragment compares against, so both must change together. The mode
// travels as a float in modeSoft.x and the shader rounds it; whatever is not 0 to 3 lands in its
// last branch, the silhouette.
enum Mode { kPlain = 0, kPicture = 1, kGlyph = 2, kBox = 3, kSilhouette = 4 };

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as a
// byte offset into that buffer.
void* AttributeAt(size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Only alpha is scaled: blending multiplies rgb by alpha itself, so fading rgb here too would
// darken the colour.
glm::vec4 Faded(const Color& color, float alpha) {
  return {color.r, color.g, color.b, color.a * alpha};
}

glm::vec4 Shade(glm::vec4 color, float by) {
  const glm::vec3 rgb =
      by >= 0.f ? glm::mix(glm::vec3(color), glm::vec3(1.f), by) : glm::vec3(color) * (1.f + by);
  return {rgb, color.a};
}

// Distance-field units (0 to 1 over the byte range) per reference unit at a glyph size.
float FieldUnits(float referenceUnits, float glyphSize) {
  // The field was baked at kBakeSize, so a width shrinks or grows with the glyph: 2 units at glyph
  // size 40 are a twentieth of the bake size. The lower bound of 1 keeps a zero size from dividing
  // by zero.
  const float bakedPixels = referenceUnits * GlyphAtlas::kBakeSize / std::max(glyphSize, 1.f);
  return bakedPixels * Font::kSdfSlope / 255.f;
}

// The field reaches kSdfPadding pixels beyond the ink; an outline or blur stays inside it.
constexpr float kFieldReach = (Font::kSdfEdge - Font::kSdfSlope * 0.5f) / 255.f;

}  // namespace

// Ids are 0 until made, so this also suits a renderer whose Init stopped half way. The GL context
// must still be current.
GlUiRenderer::~GlUiRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  for (const Program* program : {&ui_, &picture_}) {
    if (program->id) glDeleteProgram(program->id);
  }
}

bool GlUiRenderer::Init(PictureLookup pictures, TargetLookup targets, std::string* error) {
  pictures_ = std::move(pictures);
  targets_ = std::move(targets);
  ui_.id = LinkProgram(shaders::kUiVertex, shaders::kUiFragment, error);
  // Linked only once the first program succeeded, so the error text of a failure is not followed
  // by a second attempt, and the one test below covers both programs.
  picture_.id = ui_.id ? LinkProgram(shaders::kPictureVertex, shaders::kPictureFragment, error) : 0;
  if (!picture_.id) return false;
  for (Program* program : {&ui_, &picture_}) {
    program->screen = glGetUniformLocation(program->id, "uScreen");
    program->texture = glGetUniformLocation(program->id, "uTexture");
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array records the buffer bound at each glVertexAttribPointer call, so the buffer
  // has to be bound before the loop. Draw later refills the same buffer object, which keeps this
  // layout valid.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  struct Attribute {
    GLint size;
    size_t offset;
  };
  // The index in this table is the shader's attribute location. Position and uv come first because
  // kPictureVertex reads the same vertex array with locations 0 and 1 only.
  const Attribute attributes[] = {
      {2, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)},
      {4, offsetof(Vertex, color)},    {4, offsetof(Vertex, color2)},
      {4, offsetof(Vertex, shape)},    {2, offsetof(Vertex, modeSoft)},
  };
  for (GLuint i = 0; i < std::size(attributes); ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          AttributeAt(attributes[i].offset));
  }
  // Unbound so that attribute calls made elsewhere cannot alter this layout.
  glBindVertexArray(0);
  glyphs_.Init();
  return true;
}

// Only neighbours in the list are merged, because blending depends on the order: a glyph, a
// picture and another glyph make three batches even though the first and last share a texture.
void GlUiRenderer::Triangle(const Vertex& a, const Vertex& b, const Vertex& c, GLuint texture) {
  if (batches_.empty() || batches_.back().texture != texture ||
      batches_.back().scissor != scissor_) {
    // Taken before the vertices are added, so the batch starts at this triangle.
    batches_.push_back({texture, static_cast<GLsizei>(vertices_.size()), 0, scissor_});
  }
  vertices_.insert(vertices_.end(), {a, b, c});
  batches_.back().count += 3;
}

// Corners run counter-clockwise from the lower left, with y upwards, and the quad is split along a
// to c. uvLo belongs to lo and uvHi to hi, so a caller flips a picture by swapping their v values.
void GlUiRenderer::Quad(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, glm::vec4 color,
                        int mode, GLuint texture) {
  const glm::vec2 modeSoft{static_cast<float>(mode), 0.f};
  const Vertex a{{lo.x, lo.y}, {uvLo.x, uvLo.y}, color, color, glm::vec4{0.f}, modeSoft};
  const Vertex b{{hi.x, lo.y}, {uvHi.x, uvLo.y}, color, color, glm::vec4{0.f}, modeSoft};
  const Vertex c{{hi.x, hi.y}, {uvHi.x, uvHi.y}, color, color, glm::vec4{0.f}, modeSoft};
  const Vertex d{{lo.x, hi.y}, {uvLo.x, uvHi.y}, color, color, glm::vec4{0.f}, modeSoft};
  // Plain colours share the glyphs' draw: the shader ignores the texture for them.
  if (mode == kPlain) texture = glyphs_.Texture();
  Triangle(a, b, c, texture);
  Triangle(a, c, d, texture);
  ++stats_.quads;
}

// Covers lo to hi with the box's rounded shape. That area may be smaller than the box (a partly
// filled bar) or larger (the room a blur needs), since the shader finds each pixel's distance to
// the outline from its offset to the box's centre, carried in uv.
void GlUiRenderer::BoxQuad(const Box& box, glm::vec2 lo, glm::vec2 hi) {
  const glm::vec2 centre = (box.lo + box.hi) * 0.5f;
  const glm::vec2 half = (box.hi - box.lo) * 0.5f;
  // A radius beyond the shorter half side would break the distance formula: a 200 by 40 box asking
  // for 50 gets 20, which makes a pill.
  const float radius = std::min({box.radius, half.x, half.y});
  const glm::vec4 shape{half, radius, box.border};
  const glm::vec2 modeSoft{static_cast<float>(kBox), box.blur};
  // The gradient runs over the whole box, whatever part of it is drawn.
  const auto colorAt = [&](float y) {
    // Runs from 0 at the bottom to 1 at the top; the divisor's lower bound covers boxes of no
    // height.
    const float t = std::clamp((y - box.lo.y) / std::max(box.hi.y - box.lo.y, 1.f), 0.f, 1.f);
    return glm::mix(box.bottom, box.top, t);
  };
  const auto vertex = [&](float x, float y) {
    return Vertex{{x, y}, glm::vec2{x, y} - centre, colorAt(y), box.borderColor, shape, modeSoft};
  };
  const Vertex a = vertex(lo.x, lo.y), b = vertex(hi.x, lo.y), c = vertex(hi.x, hi.y),
               d = vertex(lo.x, hi.y);
  Triangle(a, b, c, glyphs_.Texture());
  Triangle(a, c, d, glyphs_.Texture());
  ++stats_.quads;
}

// Multiplies the alphas and adds the offsets of the live groups from the object up to the nearest
// canvas, whose own group still counts; groups above it do not. Two nested alphas of 0.5 give
// 0.25. Offsets are scaled to window pixels here, so they are added after ToWindow.
GlUiRenderer::Group GlUiRenderer::GroupOf(const SceneObject& object, float scale) {
  Group group;
  for (const SceneObject* at = &object; at; at = at->ParentObject()) {
    const CanvasGroup* canvasGroup = at->GetComponent<CanvasGroup>();
    if (canvasGroup && canvasGroup->IsLive()) {
      group.alpha *= std::clamp(canvasGroup->alpha, 0.f, 1.f);
      group.offset += canvasGroup->offset * scale;
    }
    if (at->GetComponent<Canvas>()) break;
  }
  return group;
}

void GlUiRenderer::AddParticles(const ParticleEffect& effect, const UiRect& rect,
                                const ReferenceFrame& frame, const Group& group) {
  // A UI effect moves in reference units: each particle is drawn at its offset from the emitter
  // around the middle of the effect's rectangle, as a dot that fades and swells like the world's
  // particles.
  const glm::vec3 emitter = effect.GetTransform().Position();
  const glm::vec2 middle = (rect.min + rect.max) * 0.5f;
  for (const ParticleEffect::Particle& particle : effect.Particles()) {
    // Falls from 1 at birth to 0 at the end; a particle without a lifetime counts as over.
    const float life = particle.lifetime > 0 ? 1.f - particle.age / particle.lifetime : 0.f;
    if (life <= 0.f) continue;
    const glm::vec4 color = Faded(effect.color, life * group.alpha);
    // The dot swells to 1.6 times its size as it fades: size 10 at half its life gives 10 * 1.3 *
    // 0.5, a half width of 6.5.
    const float half = particle.size * (1.f + 0.6f * (1.f - life)) * 0.5f;
    // The conversion to vec2 drops z, so depth has no effect on a UI effect.
    const glm::vec2 at = middle + glm::vec2(particle.position - emitter);
    // A round spark: a box whose corners meet.
    Box spark;
    spark.lo = frame.ToWindow(at - glm::vec2(half)) + group.offset;
    spark.hi = frame.ToWindow(at + glm::vec2(half)) + group.offset;
    spark.radius = half * frame.scale;
    spark.top = spark.bottom = color;
    BoxQuad(spark, spark.lo, spark.hi);
  }
}

void GlUiRenderer::AddFlatImage(const Image& image, glm::vec2 lo, glm::vec2 hi, glm::vec4 color) {
  // Invisible images (click areas, faded-out parts) cost the software renderer a blended pass
  // over their whole area for nothing.
  if (color.a <= 0.f) return;
  // A lookup that yields 0 falls back to a plain rectangle in the image's colour.
  const GLuint texture = image.picture.Empty() ? 0 : pictures_(image.picture.path);
  const int mode = texture ? kPicture : kPlain;
  // Pictures are stored top row first: v is 0 at the top of the rectangle.
  glm::vec2 uvLo{0.f, 1.f}, uvHi{1.f, 0.f};
  if (image.type == Image::Type::Filled) {
    const float fill = image.ClampedFill();
    if (fill <= 0.f) return;
    switch (image.fillMethod) {
      case Image::FillMethod::Horizontal:
        // The rectangle and its uv are cut by the same share, so the picture is uncovered rather
        // than squeezed: a fill of 0.25 on x from 100 to 300 ends at 150 with u at 0.25.
        if (image.fillOrigin == 0) {
          hi.x = lo.x + (hi.x - lo.x) * fill;
          uvHi.x = fill;
        } else {
          lo.x = hi.x - (hi.x - lo.x) * fill;
          uvLo.x = 1.f - fill;
        }
        break;
      case Image::FillMethod::Vertical:
        // v runs against y, from 1 at the bottom to 0 at the top, so a quarter filled from the
        // bottom ends at v 0.75, and one filled from the top starts at v 0.25.
        if (image.fillOrigin == 0) {
          hi.y = lo.y + (hi.y - lo.y) * fill;
          uvHi.y = 1.f - fill;
        } else {
          lo.y = hi.y - (hi.y - lo.y) * fill;
          uvLo.y = fill;
        }
        break;
      case Image::FillMethod::Radial360: {
        // A fan from the centre, clockwise from the top, reaching out to the rectangle's edge.
        const glm::vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        // A full circle takes 64 slices and a quarter 16, so a slice spans at most 1/64 of a turn.
        // The fan always starts at the top, whatever fillOrigin says.
        const int steps = std::max(1, static_cast<int>(std::ceil(64.f * fill)));
        const glm::vec2 modeSoft{static_cast<float>(mode), 0.f};
        // Sine for x and cosine for y put angle 0 at the top and turn clockwise. The ray stops at
        // whichever side it meets first; 1e9 stands for sides it runs parallel to. With half sizes
        // 100 and 50, angle 0 gives min(1e9, 50), the middle of the top edge.
        auto edge = [&](float angle) {
          const glm::vec2 dir{std::sin(angle), std::cos(angle)};
          const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e9f;
          const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e9f;
          const glm::vec2 p = centre + dir * std::min(tx, ty);
          const glm::vec2 uv{(p.x - lo.x) / (hi.x - lo.x), 1.f - (p.y - lo.y) / (hi.y - lo.y)};
          return Vertex{p, uv, color, color, glm::vec4{0.f}, modeSoft};
        };
        const Vertex middle{centre, {0.5f, 0.5f}, color, color, glm::vec4{0.f}, modeSoft};
        const float sweep = 2.f * std::numbers::pi_v<float> * fill;
        // The fan does not go through Quad, so it has to pick the glyph texture for plain colours
        // itself to stay in their batch.
        const GLuint used = texture ? texture : glyphs_.Texture();
        for (int i = 0; i < steps; ++i) {
          const float a0 = sweep * static_cast<float>(i) / static_cast<float>(steps);
          const float a1 = sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
          Triangle(middle, edge(a0), edge(a1), used);
        }
        ++stats_.quads;
        return;
      }
    }
  }
  Quad(lo, hi, uvLo, uvHi, color, mode, texture);
}

// Paints from back to front: shadow, outline, lip, body. Each is a box of its own, and the later
// ones cover what should not show of the earlier ones.
void GlUiRenderer::AddShape(const Image& image, const Shape& shape, const Shadow* shadow,
                            const Outline* outline, glm::vec2 lo, glm::vec2 hi, float scale,
                            const Group& group) {
  const glm::vec4 color = Faded(image.color, group.alpha);
  // A clear box with a border is a ring (the focus frame).
  if (color.a <= 0.f && (shape.borderWidth <= 0.f || shape.borderColor.a <= 0.f)) return;
  Box body;
  body.lo = lo;
  body.hi = hi;
  body.radius = shape.cornerRadius * scale;
  body.border = shape.borderWidth * scale;
  // Opposite signs lighten the top and darken the bottom by the same setting; a gradient of 0
  // leaves both equal.
  body.top = Shade(color, shape.gradient);
  body.bottom = Shade(color, -shape.gradient);
  body.borderColor = Faded(shape.borderColor, group.alpha);

  // The part to show: all of it, or the filled part of a bar.
  glm::vec2 partLo = lo, partHi = hi;
  if (image.type == Image::Type::Filled) {
    const float fill = image.ClampedFill();
    if (fill <= 0.f) return;
    // AddImage sends radial fills to AddFlatImage, so what is not vertical here is horizontal.
    const bool horizontal = image.fillMethod != Image::FillMethod::Vertical;
    const int axis = horizontal ? 0 : 1;
    // Only the part drawn shrinks; the body box keeps its full size. A bar from 100 to 300 filled
    // to 0.25 shows 100 to 150 of the full bar, with its rounded left end, its gradient and a
    // straight cut.
    const float length = (hi[axis] - lo[axis]) * fill;
    if (image.fillOrigin == 0) {
      partHi[axis] = lo[axis] + length;
    } else {
      partLo[axis] = hi[axis] - length;
    }
  }
  const float lip = shape.lip * scale;
  if (shadow && shadow->IsLive() && shadow->effectColor.a > 0.f) {
    Box cast = body;
    // Lowered by the lip as well, so the shadow starts from the lip's underside instead of hiding
    // behind it.
    const glm::vec2 shift = shadow->effectDistance * scale + glm::vec2{0.f, -lip};
    cast.lo = lo + shift;
    cast.hi = hi + shift;
    // Halved because the shader fades from -soft to +soft around the outline: a blur of 8 pixels
    // becomes 4 inside and 4 outside.
    cast.blur = std::max(shadow->blur * scale * 0.5f, 0.f);
    cast.border = 0.f;
    cast.top = cast.bottom = Faded(shadow->effectColor, group.alpha);
    // The fade ends at the blur's distance from the outline; the extra pixel leaves room for the
    // smoothed edge when there is no blur.
    const glm::vec2 reach{cast.blur + 1.f};
    BoxQuad(cast, glm::min(partLo, partLo + shift) - reach,
            glm::max(partHi, partHi + shift) + reach);
  }
  // An outline rings the box and its lip, following the rounded corners.
  if (outline && outline->effectColor.a > 0.f && outline->effectDistance.x > 0.f) {
    // Only the x distance counts here, giving a ring of even width. Adding it to the radius keeps
    // the corners concentric: radius 8 and width 3 make 11.
    const float width = outline->effectDistance.x * scale;
    Box ring = body;
    ring.lo = glm::vec2{lo.x, lo.y - lip} - width;
    ring.hi = hi + width;
    ring.radius = body.radius + width;
    ring.border = 0.f;
    ring.top = ring.bottom = Faded(outline->effectColor, group.alpha);
    BoxQuad(ring, glm::vec2{partLo.x, partLo.y - lip} - width, partHi + width);
  }
  if (lip > 0.f && shape.lipColor.a > 0.f) {
    // A copy of the body moved down by the lip; the body drawn last covers all but the strip below
    // it.
    Box rim = body;
    rim.lo.y -= lip;
    rim.hi.y -= lip;
    rim.border = 0.f;
    rim.top = rim.bottom = Faded(shape.lipColor, group.alpha);
    BoxQuad(rim, {partLo.x, partLo.y - lip}, {partHi.x, partHi.y - lip});
  }
  BoxQuad(body, partLo, partHi);
}

void GlUiRenderer::AddImage(const Image& image, const Shape* shape, const Shadow* shadow,
                            const Outline* outline, const UiRect& rect, const ReferenceFrame& frame,
                            const Group& group) {
  // An icon wins over a picture or a shape on the same image. The shape path takes images without
  // a picture; the rest are flat images, which draw no shadow.
  if (const std::uint32_t icon = image.Icon()) {
    AddIcon(image, icon, outline, shadow, rect, frame, group);
    return;
  }
  const glm::vec2 lo = frame.ToWindow(rect.min) + group.offset;
  const glm::vec2 hi = frame.ToWindow(rect.max) + group.offset;
  if (shape && image.picture.Empty() && image.fillMethod != Image::FillMethod::Radial360) {
    AddShape(image, *shape, shadow, outline, lo, hi, frame.scale, group);
    return;
  }
  // The outline of a flat image: the image in the outline colour, shifted to the four diagonals.
  if (outline) {
    const glm::vec4 color = Faded(outline->effectColor, group.alpha);
    const glm::vec2 d = outline->effectDistance * frame.scale;
    // The copies go first so the image itself covers their middle and leaves the colour showing
    // around its edge.
    for (glm::vec2 shift :
         {glm::vec2{d.x, d.y}, glm::vec2{-d.x, d.y}, glm::vec2{d.x, -d.y}, glm::vec2{-d.x, -d.y}}) {
      AddFlatImage(image, lo + shift, hi + shift, color);
    }
  }
  AddFlatImage(image, lo, hi, Faded(image.color, group.alpha));
}

void GlUiRenderer::AddRaw(const RawImage& raw, const UiRect& rect, const ReferenceFrame& frame,
                          const Group& group) {
  const glm::vec2 lo = frame.ToWindow(rect.min) + group.offset;
  const glm::vec2 hi = frame.ToWindow(rect.max) + group.offset;
  const GLuint texture = raw.texture ? targets_(raw.texture->id) : 0;
  const glm::vec4 color = Faded(raw.color, group.alpha);
  // Unlike a flat image, a missing texture draws nothing here instead of a plain rectangle.
  if (!texture || color.a <= 0.f) return;
  // Off-screen targets are stored bottom row first: v is 0 at the bottom.
  Quad(lo, hi, {0, 0}, {1, 1}, color, raw.silhouette ? kSilhouette : kPicture, texture);
}

// The pen and size are in reference units, while ink.shift is in window pixels and so is added
// after ToWindow.
void GlUiRenderer::AddGlyph(const Font& font, std::uint32_t codePoint, glm::vec2 pen, float size,
                            const ReferenceFrame& frame, const GlyphInk& ink) {
  const GlyphAtlas::Entry* entry = glyphs_.Get(font, codePoint);
  if (!entry || entry->empty) return;
  const float k = size / GlyphAtlas::kBakeSize;  // reference units per baked pixel
  // The baked offset counts y downwards from the pen and the UI counts it upwards, hence the
  // minus.
  const glm::vec2 topLeft = pen + glm::vec2{entry->offset.x, -entry->offset.y} * k;
  const glm::vec2 lo = frame.ToWindow(topLeft - glm::vec2{0.f, entry->size.y * k}) + ink.shift;
  const glm::vec2 hi = frame.ToWindow(topLeft + glm::vec2{entry->size.x * k, 0.f}) + ink.shift;
  // Past kFieldReach the baked glyph holds no more distances, and a wider outline or blur would be
  // cut off square at the quad's edge.
  const glm::vec4 shape{std::min(FieldUnits(ink.widen, size), kFieldReach),
                        std::min(FieldUnits(ink.blur, size), kFieldReach), 0.f, 0.f};
  const glm::vec2 modeSoft{static_cast<float>(kGlyph), 0.f};
  // The atlas keeps its top row at uvMin.y, so the quad's lower edge takes uvMax.y.
  const glm::vec2 uvLo{entry->uvMin.x, entry->uvMax.y}, uvHi{entry->uvMax.x, entry->uvMin.y};
  const Vertex a{{lo.x, lo.y}, {uvLo.x, uvLo.y}, ink.fill, ink.edge, shape, modeSoft};
  const Vertex b{{hi.x, lo.y}, {uvHi.x, uvLo.y}, ink.fill, ink.edge, shape, modeSoft};
  const Vertex c{{hi.x, hi.y}, {uvHi.x, uvHi.y}, ink.fill, ink.edge, shape, modeSoft};
  const Vertex d{{lo.x, hi.y}, {uvLo.x, uvHi.y}, ink.fill, ink.edge, shape, modeSoft};
  Triangle(a, b, c, glyphs_.Texture());
  Triangle(a, c, d, glyphs_.Texture());
  ++stats_.quads;
}

void GlUiRenderer::AddText(const Text& text, const Outline* outline, const Shadow* shadow,
                           const UiRect& rect, const ReferenceFrame& frame, const Group& group) {
  if (text.text.empty()) return;
  const glm::vec4 color = Faded(text.color, group.alpha);
  // The text's own alpha decides for the whole component: at 0, its icons, outline and shadow are
  // skipped too.
  if (color.a <= 0.f) return;
  // An icon colour with zero alpha means the icons take the text's colour.
  const glm::vec4 iconColor = text.iconColor.a > 0.f ? Faded(text.iconColor, group.alpha) : color;
  const TextLayout layout = LayOutText(text, rect);
  const float outlineWidth = outline ? std::max(outline->effectDistance.x, 0.f) : 0.f;
  const glm::vec4 outlineColor = outline ? Faded(outline->effectColor, group.alpha) : color;

  // Drawn in passes: the shadow under all letters first.
  if (shadow && shadow->IsLive() && shadow->effectColor.a > 0.f) {
    const glm::vec4 cast = Faded(shadow->effectColor, group.alpha);
    // The shadow is widened by the outline too, so it matches the outlined letter's silhouette.
    // Fill and edge are the same colour, which hides the boundary between them.
    const GlyphInk ink{shadow->effectDistance * frame.scale + group.offset, cast, cast,
                       outlineWidth, shadow->blur * 0.5f};
    // A shadow drawn along with its own letter would fall over the letter before it.
    for (const TextLayout::Glyph& glyph : layout.glyphs)
      AddGlyph(*glyph.font, glyph.codePoint, glyph.pen, glyph.size, frame, ink);
  }
  for (const TextLayout::Glyph& glyph : layout.glyphs) {
    const glm::vec4 fill = glyph.icon ? iconColor : color;
    // Without an outline the edge takes the fill colour, since the shader mixes the two along the
    // letter's rim and another colour would tint it.
    AddGlyph(*glyph.font, glyph.codePoint, glyph.pen, glyph.size, frame,
             {group.offset, fill, outline ? outlineColor : fill, outlineWidth, 0.f});
  }
}

void GlUiRenderer::AddIcon(const Image& image, std::uint32_t icon, const Outline* outline,
                           const Shadow* shadow, const UiRect& rect, const ReferenceFrame& frame,
                           const Group& group) {
  const Font* font = Fonts::Icons();
  const glm::vec4 color = Faded(image.color, group.alpha);
  if (!font || color.a <= 0.f) return;
  // The icon's design box (its advance wide, ascender to descender high) as large as fits,
  // centred in the rectangle.
  const glm::vec2 box{std::max(font->Advance(icon), 0.01f), 1.f};
  // The tighter side decides: a 100 by 60 rectangle and an advance of 1.25 give min(80, 60), so
  // size 60.
  const float size = std::min(rect.Size().x / box.x, rect.Size().y / box.y);
  const glm::vec2 centre = rect.Center();
  // The pen sits on the baseline. With ascent 0.8 and descent -0.2 at size 60 it lies 18 below the
  // centre, which puts the middle of the design box on the centre.
  const glm::vec2 pen{centre.x - size * box.x * 0.5f,
                      centre.y - size * (font->Ascent() + font->Descent()) * 0.5f};
  const float outlineWidth = outline ? std::max(outline->effectDistance.x, 0.f) : 0.f;
  if (shadow && shadow->IsLive() && shadow->effectColor.a > 0.f) {
    const glm::vec4 cast = Faded(shadow->effectColor, group.alpha);
    AddGlyph(*font, icon, pen, size, frame,
             {shadow->effectDistance * frame.scale + group.offset, cast, cast, outlineWidth,
              shadow->blur * 0.5f});
  }
  const glm::vec4 edge = outline ? Faded(outline->effectColor, group.alpha) : color;
  AddGlyph(*font, icon, pen, size, frame, {group.offset, color, edge, outlineWidth, 0.f});
}

void GlUiRenderer::AddObject(const SceneObject& object, const ReferenceFrame& frame) {
  const RectTransform* rectTransform = object.GetComponent<RectTransform>();
  if (!rectTransform) return;
  // A component that is switched off is treated as absent from here on.
  const auto live = [](auto* component) {
    return component && component->IsLive() ? component : nullptr;
  };
  const Image* image = live(object.GetComponent<Image>());
  const RawImage* raw = live(object.GetComponent<RawImage>());
  const Text* text = live(object.GetComponent<Text>());
  const ParticleEffect* particles = live(object.GetComponent<ParticleEffect>());
  // An effect with no particles counts as absent, so its object can leave before any layout or
  // clip work.
  if (particles && particles->ParticleCount() == 0) particles = nullptr;
  if (!image && !raw && !text && !particles) return;
  const UiRect rect = rectTransform->WorldRect();
  // A width of -1 means no clipping, whereas 0 means a clip that hides everything. Reset for each
  // object because the member outlives the call.
  scissor_ = {0, 0, -1, -1};
  if (const std::optional<UiRect> clip = RectMask::ClipOf(object)) {
    // Rounded outwards so pixels the clip partly covers stay visible: 10.3 to 20.6 becomes 10 to
    // 21, a width of 11. Clips that miss entirely are held at 0, as glScissor rejects negative
    // sizes.
    const glm::vec2 lo = glm::floor(frame.ToWindow(clip->min));
    const glm::vec2 hi = glm::ceil(frame.ToWindow(clip->max));
    scissor_ = {static_cast<int>(lo.x), static_cast<int>(lo.y),
                std::max(0, static_cast<int>(hi.x - lo.x)),
                std::max(0, static_cast<int>(hi.y - lo.y))};
    if (scissor_.z == 0 || scissor_.w == 0) return;
  }
  const Group group = GroupOf(object, frame.scale);
  if (group.alpha <= 0.f) return;
  const Outline* outline = live(object.GetComponent<Outline>());
  const Shadow* shadow = live(object.GetComponent<Shadow>());
  const Shape* shape = live(object.GetComponent<Shape>());
  // When the object also has text, the shadow and outline belong to the text and the image goes
  // without. The order of these calls is the painting order within the object.
  if (image)
    AddImage(*image, shape, text ? nullptr : shadow, text ? nullptr : outline, rect, frame, group);
  if (raw) AddRaw(*raw, rect, frame, group);
  if (text) AddText(*text, outline, shadow, rect, frame, group);
  if (particles) AddParticles(*particles, rect, frame, group);
}

void GlUiRenderer::Draw(const Program& program, int width, int height, bool blend) {
  // Depth comes from the drawing order alone. Culling must be off because quads wind
  // counter-clockwise and the radial fan clockwise, so it would drop one of the two.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glUseProgram(program.id);
  glUniform2f(program.screen, static_cast<float>(width), static_cast<float>(height));
  // The sampler reads texture unit 0, the unit the batches bind their textures to below.
  glUniform1i(program.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Replaces the whole storage on each draw, so the driver can hand out new memory instead of
  // waiting for an earlier draw that still reads the old.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  for (const Batch& batch : batches_) {
    if (batch.scissor.z >= 0) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(batch.scissor.x, batch.scissor.y, batch.scissor.z, batch.scissor.w);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++stats_.drawCalls;
  }
  // Scissoring left on would also limit the next glClear. Culling stays off, and the viewport,
  // program and vertex array stay as set here, so later drawing must set its own.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

GlUiRenderer::Stats GlUiRenderer::Render(int width, int height) {
  stats_ = {};
  vertices_.clear();
  batches_.clear();
  const ReferenceFrame frame =
      ReferenceFrame::For({static_cast<float>(width), static_cast<float>(height)});
  for (SceneObject* object : UiObjectsInDrawOrder()) AddObject(*object, frame);
  glyphs_.EndFrame();
  // With nothing gathered, the GL draw state is not touched and the returned counts are zero.
  if (!vertices_.empty()) Draw(ui_, width, height, true);
  return stats_;
}

// The area is x, y, width and height in pixels from the lower left: {100, 0, 800, 600} covers 100
// to 900 by 0 to 600. v is 0 at the bottom, as for the off-screen targets in AddRaw.
GlUiRenderer::Stats GlUiRenderer::DrawPicture(GLuint texture, glm::ivec4 area, int width,
                                              int height) {
  // Scaled up into the area with filtering, opaque (see-through meshes left alpha below 1 in
  // the picture); the UI then draws over it at full resolution.
  stats_ = {};
  vertices_.clear();
  batches_.clear();
  // The member still holds the clip of the last object Render handled, which would cut the
  // picture.
  scissor_ = {0, 0, -1, -1};
  Quad({area.x, area.y}, {area.x + area.z, area.y + area.w}, {0, 0}, {1, 1}, glm::vec4{1.f},
       kPicture, texture);
  Draw(picture_, width, height, false);
  return stats_;
}

}  // namespace engine
