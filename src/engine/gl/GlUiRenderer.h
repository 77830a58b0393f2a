#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gl/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class CanvasGroup;
class Font;
class Image;
class Outline;
class ParticleEffect;
class RawImage;
class SceneObject;
class Shadow;
class Shape;
class Text;
struct ReferenceFrame;

// The UI pass of the OpenGL renderer: every live canvas drawn over the window in drawing order,
// as one stream of triangles cut into draws only where the texture or the clip changes. Boxes
// (rounded, with gradient, border, lip and drop shadow), glyphs (signed distance fields with
// outline and soft shadow), pictures, off-screen textures and UI particles share one shader,
// which picks the way per vertex; the scene's smaller picture, scaled up over the window, has a
// plain one of its own. Needs a current GL context.
class GlUiRenderer {
 public:
  using PictureLookup = std::function<GLuint(const std::string& path)>;
  using TargetLookup = std::function<GLuint(std::uint64_t renderTextureId)>;
  struct Stats {
    int drawCalls = 0;
    int quads = 0;
  };

  GlUiRenderer() = default;
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  // Compiles the shader; `pictures` and `targets` give the textures of images and raw images.
  bool Init(PictureLookup pictures, TargetLookup targets, std::string* error);
  Stats Render(int width, int height);
  // Draws a texture opaque over `area` (window pixels x, y, width, height).
  Stats DrawPicture(GLuint texture, glm::ivec4 area, int width, int height);
  const GlyphAtlas& Glyphs() const { return glyphs_; }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 color2;
    glm::vec4 shape;
    glm::vec2 modeSoft;
  };
  struct Batch {
    GLuint texture;
    GLsizei first, count;
    glm::ivec4 scissor;  // x, y, width, height in window pixels; width < 0: none
  };
  // How the groups above an object change its drawing.
  struct Group {
    float alpha = 1.f;
    glm::vec2 offset{0.f};  // window pixels
  };
  // A rounded box in window pixels.
  struct Box {
    glm::vec2 lo, hi;
    float radius = 0.f, border = 0.f, blur = 0.f;
    glm::vec4 top, bottom, borderColor{0.f};
  };

  void AddObject(const SceneObject& object, const ReferenceFrame& frame);
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, GLuint texture);
  void Quad(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, glm::vec4 color, int mode,
            GLuint texture);
  // The part lo..hi of a box (the whole box, or the filled part of a Filled image).
  void BoxQuad(const Box& box, glm::vec2 lo, glm::vec2 hi);
  void AddImage(const Image& image, const Shape* shape, const Shadow* shadow,
                const Outline* outline, const UiRect& rect, const ReferenceFrame& frame,
                const Group& group);
  void AddFlatImage(const Image& image, glm::vec2 lo, glm::vec2 hi, glm::vec4 color);
  void AddShape(const Image& image, const Shape& shape, const Shadow* shadow,
                const Outline* outline, glm::vec2 lo, glm::vec2 hi, float scale,
                const Group& group);
  // An image whose picture names an icon: the icon's glyph fitted into its rectangle.
  void AddIcon(const Image& image, std::uint32_t icon, const Outline* outline, const Shadow* shadow,
               const UiRect& rect, const ReferenceFrame& frame, const Group& group);
  void AddRaw(const RawImage& raw, const UiRect& rect, const ReferenceFrame& frame,
              const Group& group);
  // How one glyph is inked: moved by `shift` (window pixels), `fill` inside, `edge` on a
  // border `widen` reference units wide, softened by `blur`.
  struct GlyphInk {
    glm::vec2 shift{0.f};
    glm::vec4 fill{1.f}, edge{1.f};
    float widen = 0.f, blur = 0.f;
  };
  void AddGlyph(const Font& font, std::uint32_t codePoint, glm::vec2 pen, float size,
                const ReferenceFrame& frame, const GlyphInk& ink);
  void AddText(const Text& text, const Outline* outline, const Shadow* shadow, const UiRect& rect,
               const ReferenceFrame& frame, const Group& group);
  void AddParticles(const ParticleEffect& effect, const UiRect& rect, const ReferenceFrame& frame,
                    const Group& group);
  // A linked shader and the uniforms the pass sets.
  struct Program {
    GLuint id = 0;
    GLint screen = -1, texture = -1;
  };

  void Draw(const Program& program, int width, int height, bool blend);
  static Group GroupOf(const SceneObject& object, float scale);

  Program ui_;       // the UI's shapes, glyphs and pictures
  Program picture_;  // a picture as it is, opaque
  GLuint vao_ = 0, vbo_ = 0;
  GlyphAtlas glyphs_;
  PictureLookup pictures_;
  TargetLookup targets_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  glm::ivec4 scissor_{0, 0, -1, -1};  // the clip of the element being added
  Stats stats_;
};

}  // namespace engine
