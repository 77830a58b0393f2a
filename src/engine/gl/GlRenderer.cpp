/*
 * Draws a scene's cameras with OpenGL: first those with an off-screen texture, then the window's
 * cameras, either directly or through a smaller picture stretched over the window, and the UI
 * last. For a camera, meshes are culled, sorted into opaque and blended lists and drawn with one
 * program; sky, lines and particles go through a second program as coloured triangles streamed
 * into one buffer. GPU copies of meshes, targets and pictures are made on first use and cached,
 * and Render drops those of custom meshes and off-screen textures whose owners are gone. Init has
 * to succeed before Render, with the GL context current.
 */
#include "engine/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image.h>

#include "engine/App.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneLights.h"
#include "engine/ui/ReferenceFrame.h"

namespace engine {

namespace {

GLuint Compile(GLenum type, const char* body, std::string* error) {
  const GLuint shader = glCreateShader(type);
  // GL joins the strings in order. The version line goes first because GLSL accepts it only ahead
  // of the rest of the code.
  const char* sources[2] = {shaders::kVersion, body};
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer, hence the cast.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

glm::vec4 Vec(const Color& color) { return {color.r, color.g, color.b, color.a}; }

// Blending and depth writing change together. See-through kinds are still tested against depth but
// do not write it, so they cannot hide what is drawn after them. Additive adds the source times
// its alpha to the picture and leaves the old colour in place.
void SetBlend(MaterialKind kind) {
  switch (kind) {
    case MaterialKind::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
    case MaterialKind::Transparent:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      break;
    default:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      break;
  }
}

}  // namespace

GLuint LinkProgram(const char* vertex, const char* fragment, std::string* error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  // The fragment shader is compiled only after the vertex shader succeeded, so the error keeps the
  // first reason and is not overwritten by a second.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader merely marks it; GL frees it together with the program, so this is
  // right whether or not the link succeeded.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    if (error) *error = std::string("shaders do not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Looks a location up once and remembers it. A name the program does not use is remembered as -1,
// which glUniform calls ignore.
GLint GlRenderer::Program::Uniform(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  const GLint location = glGetUniformLocation(id, name);
  uniforms.emplace(name, location);
  return location;
}

// Frees the GL objects by name, so the context they were made in must still be current. Pictures
// remembered as missing hold texture 0, which glDeleteTextures ignores.
GlRenderer::~GlRenderer() {
  for (auto& [key, mesh] : meshes_) Release(mesh);
  for (auto& [key, custom] : customMeshes_) Release(custom.mesh);
  if (scene_.framebuffer) {
    glDeleteFramebuffers(1, &scene_.framebuffer);
    glDeleteTextures(1, &scene_.color);
    glDeleteRenderbuffers(1, &scene_.depth);
  }
  for (auto& [id, target] : targets_) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.color);
    glDeleteRenderbuffers(1, &target.depth);
  }
  for (auto& [path, texture] : pictures_) glDeleteTextures(1, &texture);
  glDeleteVertexArrays(1, &colorVao_);
  glDeleteBuffers(1, &colorVbo_);
  for (Program* program : {&meshProgram_, &colorProgram_}) {
    if (program->id) glDeleteProgram(program->id);
  }
}

bool GlRenderer::Init(std::string* error) {
  meshProgram_.id = LinkProgram(shaders::kMeshVertex, shaders::kMeshFragment, error);
  // The second program is linked only if the first one was, so testing colorProgram_ alone covers
  // both and the error belongs to the one that failed.
  colorProgram_.id =
      meshProgram_.id ? LinkProgram(shaders::kColorVertex, shaders::kColorFragment, error) : 0;
  if (!colorProgram_.id) return false;
  const auto at = [this](const char* name) { return glGetUniformLocation(meshProgram_.id, name); };
  // These values are matched to the struct's fields by position, so a uniform added or moved here
  // needs the same change in the struct. The locations are fetched once because DrawMesh uses them
  // for every mesh.
  mesh_ = {at("uModel"),         at("uViewProjection"),
           at("uNormalMatrix"),  at("uColor"),
           at("uEmission"),      at("uLit"),
           at("uAmbient"),       at("uLightDirection"),
           at("uLightColor"),    at("uPointCount"),
           at("uPointPosition"), at("uPointColor"),
           at("uFogMode"),       at("uEye"),
           at("uFogRange"),      at("uFogColor")};

  glGenVertexArrays(1, &colorVao_);
  glGenBuffers(1, &colorVbo_);
  // The vertex array records the attribute layout and the buffer bound while it is set.
  // DrawColorVertices can therefore refill the buffer later without describing its layout again.
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        Offset(offsetof(ColorVertex, color)));

  glBindVertexArray(0);

  // The UI renderer gets its textures through these two callbacks. They capture this, so the
  // renderer must stay at its address for as long as ui_ may call them.
  return ui_.Init([this](const std::string& path) { return PictureFor(path); },
                  [this](std::uint64_t id) { return TextureOf(id); }, error);
}

const GlRenderer::GpuMesh& GlRenderer::MeshFor(int kind, char letter) {
  // The letter is part of the key just for extruded letters; other kinds share one mesh whatever
  // their letter. A kind numbered 5 with 'A' (65) would give 5 * 256 + 65 = 1345, and without a
  // letter 1280.
  const int key = kind == static_cast<int>(MeshKind::ExtrudedLetter)
                      ? (kind << 8) | static_cast<unsigned char>(letter)
                      : kind << 8;
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  return meshes_.emplace(key, Upload(MeshData::Make(static_cast<MeshKind>(kind), letter)))
      .first->second;
}

// Uploads a caller's mesh on first use and finds it again by the address of its data. The cache
// keeps a weak owner, so it does not hold the data alive. The contents are not compared, so
// changing the data in place does not reach the GPU copy.
const GlRenderer::GpuMesh* GlRenderer::CustomMeshFor(const std::shared_ptr<const MeshData>& data) {
  if (!data) return nullptr;
  auto it = customMeshes_.find(data.get());
  // A freed mesh's address may be reused by a new one: the owner tells them apart.
  if (it != customMeshes_.end() && it->second.owner.lock() != data) {
    // The GL objects go before the entry, since the entry holds the names needed to delete them.
    Release(it->second.mesh);
    customMeshes_.erase(it);
    it = customMeshes_.end();
  }
  if (it == customMeshes_.end())
    it = customMeshes_.emplace(data.get(), CustomMesh{data, Upload(*data)}).first;
  return &it->second.mesh;
}

void GlRenderer::Release(GpuMesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ibo);
  mesh = {};
}

// Copies a mesh into GPU buffers and measures its box and bounding sphere, which CollectMeshes
// culls with. Position and normal are interleaved as six floats a vertex, so there must be a
// normal for each position. A mesh without indices gets an index count of 0 and is passed over
// when meshes are collected.
GlRenderer::GpuMesh GlRenderer::Upload(const MeshData& data) {
  std::vector<float> interleaved;
  interleaved.reserve(data.positions.size() * 6);
  for (size_t i = 0; i < data.positions.size(); ++i) {
    interleaved.insert(interleaved.end(),
                       {data.positions[i].x, data.positions[i].y, data.positions[i].z,
                        data.normals[i].x, data.normals[i].y, data.normals[i].z});
  }
  GpuMesh mesh;
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  if (!data.positions.empty()) {
    glm::vec3 lo = data.positions.front(), hi = lo;
    for (const glm::vec3& p : data.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // The sphere goes through the box's corners and so holds every vertex. A box from -1 to 1 on
    // each axis has its centre at 0 and a radius of sqrt(12) / 2, about 1.73.
    mesh.centre = (lo + hi) * 0.5f;
    mesh.radius = glm::length(hi - lo) * 0.5f;
    mesh.lo = lo;
    mesh.hi = hi;
  }
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ibo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the bound vertex array, so it is made after
  // glBindVertexArray and not undone before the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(0));
  glEnableVertexAttribArray(1);
  // The normal starts after three floats, at byte 12 of a 24-byte vertex.
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(3 * sizeof(float)));
  glBindVertexArray(0);
  return mesh;
}

bool GlRenderer::PrepareSceneTarget(int width, int height) {
  if (scene_.framebuffer && scene_.width == width && scene_.height == height) return true;
  // The GL names are made once; a change of size only gives them new storage below.
  if (!scene_.framebuffer) {
    glGenFramebuffers(1, &scene_.framebuffer);
    glGenTextures(1, &scene_.color);
    glGenRenderbuffers(1, &scene_.depth);
  }
  scene_.width = width;
  scene_.height = height;
  // A texture, drawn over the window as one quad: the software renderer's scaling blit costs
  // several times the scene it saves.
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter wants mipmaps, and a texture without them would not be complete.
  // Clamping keeps the linear filter from mixing in the opposite edge at the borders.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, scene_.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) Log::Warning("The render-scale target is incomplete; drawing at full scale");
  return complete;
}

// Finds or makes the framebuffer of an off-screen texture, which must not be null. The size is
// read when the target is made, with at least 1 pixel each way so that RenderCamera can divide by
// the height.
GlRenderer::Target* GlRenderer::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
  auto it = targets_.find(texture->id);
  if (it != targets_.end()) return &it->second;
  Target target;
  target.owner = texture;
  target.width = std::max(texture->width, 1);
  target.height = std::max(texture->height, 1);
  glGenFramebuffers(1, &target.framebuffer);
  glGenTextures(1, &target.color);
  glGenRenderbuffers(1, &target.depth);
  glBindTexture(GL_TEXTURE_2D, target.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  // The target is stored even so, which means that this warning comes once for a texture and not
  // on each frame.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("Off-screen target {0} is incomplete", texture->id);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return &targets_.emplace(texture->id, target).first->second;
}

// Gives 0 until a camera has been rendered into that texture, and again once Render has released
// its target.
GLuint GlRenderer::TextureOf(std::uint64_t renderTextureId) const {
  auto it = targets_.find(renderTextureId);
  return it == targets_.end() ? 0 : it->second.color;
}

// Loads a content picture on first use and keeps its texture until the renderer goes away. The
// path has no extension: "ui/star" is read from ui/star.png in the content folder.
GLuint GlRenderer::PictureFor(const std::string& path) {
  auto it = pictures_.find(path);
  if (it != pictures_.end()) return it->second;
  GLuint texture = 0;
  const std::string file = App::ContentPath() + "/" + path + ".png";
  int width = 0, height = 0, channels = 0;
  // Read as any content file is (a regular file of a bounded size), then decoded from memory.
  std::string bytes;
  unsigned char* pixels = nullptr;
  // The decoder takes its length as an int, so the size is checked before the cast.
  if (ReadWholeFile(file, &bytes, nullptr, 64u * 1024 * 1024) &&
      bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    // The 4 asks for RGBA whatever the file holds, which matches the upload below; a picture
    // without alpha comes back opaque.
    pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                   static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  }
  if (pixels) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(pixels);
  }
  // A missing picture is remembered as none, so it is looked for once; the image shows its colour.
  pictures_.emplace(path, texture);
  return texture;
}

// Draws one frame: releases what lost its owner, renders the off-screen cameras, then the window's
// cameras, then the UI. The statistics cover this frame alone. The window framebuffer is bound at
// the end, where ReadPixels looks.
void GlRenderer::Render(Scene& scene, const RenderSettings& settings, int width, int height) {
  stats_ = {};
  for (auto it = customMeshes_.begin(); it != customMeshes_.end();) {
    if (it->second.owner.expired()) {
      Release(it->second.mesh);
      it = customMeshes_.erase(it);
    } else {
      ++it;
    }
  }
  // Off-screen textures whose owners are gone are released.
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      glDeleteFramebuffers(1, &it->second.framebuffer);
      glDeleteTextures(1, &it->second.color);
      glDeleteRenderbuffers(1, &it->second.depth);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }

  std::vector<Camera*> cameras;
  for (Camera* camera : scene.FindAll<Camera>()) {
    if (camera->IsLive()) cameras.push_back(camera);
  }
  // Cameras with a lower depth draw first, and later ones go over them. The stable sort keeps
  // cameras of equal depth in the order the scene gave them, so they do not swap between frames.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  // The world is left-handed, so faces seen from outside wind clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  // Off-screen cameras go first, so the UI can show what they drew in this same frame. Several
  // cameras may share one target and then draw over each other in depth order.
  for (Camera* camera : cameras) {
    if (!camera->targetTexture) continue;
    Target* target = TargetFor(camera->targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    RenderCamera(scene, settings, *camera, {0, 0, target->width, target->height});
  }

  const ReferenceFrame frame =
      ReferenceFrame::For({static_cast<float>(width), static_cast<float>(height)});
  const glm::vec2 size = frame.WindowSizeOfReference();
  // The canvas in whole window pixels, as x, y, width and height. At least one pixel each way
  // keeps the aspect ratio finite in a tiny or minimised window.
  const glm::ivec4 letterBox{static_cast<int>(std::lround(frame.offset.x)),
                             static_cast<int>(std::lround(frame.offset.y)),
                             std::max(1, static_cast<int>(std::lround(size.x))),
                             std::max(1, static_cast<int>(std::lround(size.y)))};
  const float scale = std::clamp(settings.renderScale, 0.25f, 1.f);
  // The smaller picture has its own framebuffer and starts at 0, 0. A 1080 x 1920 canvas at a
  // scale of 0.5 is drawn at 540 x 960.
  const glm::ivec4 scaled{0, 0, std::max(1, static_cast<int>(std::lround(letterBox.z * scale))),
                          std::max(1, static_cast<int>(std::lround(letterBox.w * scale)))};
  // At nearly full scale the extra target is not even prepared, and the cameras draw straight into
  // the window. Preparing it may change the bound framebuffer, so the window is bound after it.
  const bool lowRes = scale < 0.999f && PrepareSceneTarget(scaled.z, scaled.w);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  // The window is cleared only where the scene leaves it: a software renderer pays for a
  // full-window clear that a camera's own clear (or the scaled picture) would overwrite.
  bool sceneFillsWindow = letterBox == glm::ivec4{0, 0, width, height} && lowRes;
  for (const Camera* camera : cameras)
    sceneFillsWindow = sceneFillsWindow || (letterBox == glm::ivec4{0, 0, width, height} &&
                                            !camera->targetTexture && camera->clearColorBuffer);
  if (!sceneFillsWindow) {
    glClearColor(0.f, 0.f, 0.f, 1.f);
    // glClear obeys the depth mask, so writing has to be on or the depth would keep its old
    // values.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (lowRes) glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
  for (Camera* camera : cameras) {
    if (!camera->targetTexture) RenderCamera(scene, settings, *camera, lowRes ? scaled : letterBox);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (lowRes) {
    // The small picture is stretched over the canvas before the UI is drawn, so the UI keeps the
    // window's full resolution.
    stats_.drawCalls += ui_.DrawPicture(scene_.color, letterBox, width, height).drawCalls;
  }
  const GlUiRenderer::Stats ui = ui_.Render(width, height);
  stats_.drawCalls += ui.drawCalls;
  stats_.uiQuads += ui.quads;
  glBindVertexArray(0);
}

namespace {

// The six planes of a view, pointing inwards and normalised, so a point's signed distance to
// each is dot(normal, point) + w.
std::array<glm::vec4, 6> ViewPlanes(const glm::mat4& viewProjection) {
  // A point is in view when -w <= x <= w in clip space, and likewise for y and z, so w + row and w
  // - row are both at least 0. glm indexes column first, so a row is gathered across the four
  // columns. For an identity matrix the x planes put x = 0.25 at distances 1.25 and 0.75.
  std::array<glm::vec4, 6> planes;
  const glm::vec4 w{viewProjection[0][3], viewProjection[1][3], viewProjection[2][3],
                    viewProjection[3][3]};
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec4 row{viewProjection[0][axis], viewProjection[1][axis], viewProjection[2][axis],
                        viewProjection[3][axis]};
    const auto first = static_cast<size_t>(axis) * 2;
    planes[first] = w + row;
    planes[first + 1] = w - row;
  }
  // Without this the results would not be in world units and could not be compared with a sphere's
  // radius.
  for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
  return planes;
}

// Whether a mesh (its box lo..hi in its own space, at `model`) comes within `clearance` of the
// eye: the eye is taken into the mesh's space, moved onto the box and measured back in the
// world. The sphere around the box rules most meshes out first.
bool ReachesEye(const glm::mat4& model, glm::vec3 lo, glm::vec3 hi, glm::vec3 centre, float radius,
                glm::vec3 eye, float clearance) {
  if (glm::length(centre - eye) > radius + clearance) return false;
  const glm::vec3 local{glm::inverse(model) * glm::vec4(eye, 1.f)};
  // An eye inside the box is left where it is, which gives a distance of 0, so a mesh around the
  // eye counts as reached. With a box from -1 to 1 and no scaling, an eye at (3, 0, 0) moves to
  // (1, 0, 0), a distance of 2.
  const glm::vec3 onBox = glm::clamp(local, lo, hi);
  return glm::length(glm::vec3(model * glm::vec4(onBox, 1.f)) - eye) <= clearance;
}

}  // namespace

// Draws what one camera sees into the bound framebuffer; the viewport holds x, y, width and
// height. The order matters: opaque surfaces write the depth that the sky, the blended meshes, the
// lines and the particles are then tested against.
void GlRenderer::RenderCamera(Scene& scene, const RenderSettings& settings, Camera& camera,
                              glm::ivec4 viewport) {
  ClearView(camera, viewport);
  const float aspect = static_cast<float>(viewport.z) / static_cast<float>(viewport.w);
  const glm::mat4 view = camera.ViewMatrix();
  // The window's cameras were framed for the 9:16 portrait canvas: a taller one keeps its width.
  constexpr float portrait = ReferenceFrame::kReferenceSize.x / ReferenceFrame::kReferenceSize.y;
  const glm::mat4 viewProjection =
      camera.ProjectionMatrix(aspect, camera.targetTexture ? 0.f : portrait) * view;
  const glm::vec3 eye = camera.GetTransform().Position();
  SetMeshUniforms(scene, settings, camera, viewProjection, eye);

  std::vector<Blended> blended;
  // The list is a member so that its storage is reused between cameras. It is emptied again after
  // drawing because it holds plain pointers to renderers and meshes that may not live until the
  // next frame.
  opaque_.clear();
  CollectMeshes(scene, settings, camera, viewProjection, eye, blended);
  // Opaque surfaces near to far: the depth test then skips most of the hidden pixels, which the
  // software renderer would otherwise shade and overwrite.
  std::stable_sort(opaque_.begin(), opaque_.end(),
                   [](const Blended& a, const Blended& b) { return a.distance < b.distance; });
  for (const Blended& entry : opaque_) DrawMesh(entry, settings);
  opaque_.clear();
  // The sky after the opaque surfaces, only where they left the background.
  if (DrawSky(camera, viewProjection)) {
    // The sky changed the program, the blending and the vertex array without telling meshState_.
    // The values put here match no real mesh, so the next DrawMesh sets both again. The cached
    // uniforms remain true, since they belong to the mesh program.
    glUseProgram(meshProgram_.id);
    meshState_.blend = -1;
    meshState_.vao = 0;
  }
  // See-through surfaces last, far to near, without writing depth.
  std::stable_sort(blended.begin(), blended.end(),
                   [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  // Both sides of see-through meshes are drawn. Ribbons and particles need this as well, as their
  // quads are not wound to suit the front-face rule.
  glDisable(GL_CULL_FACE);
  for (const Blended& entry : blended) DrawMesh(entry, settings);

  // Lines as ribbons that face the camera, particles as camera-facing squares.
  const glm::mat4 cameraWorld = camera.GetTransform().LocalToWorldMatrix();
  // The first two columns of the world matrix are the camera's right and up axes. Normalising them
  // keeps a scaled camera from stretching the particles.
  const glm::vec3 cameraRight = glm::normalize(glm::vec3(cameraWorld[0]));
  const glm::vec3 cameraUp = glm::normalize(glm::vec3(cameraWorld[1]));
  for (auto& scratch : colorScratch_) scratch.clear();
  CollectLines(scene, camera, eye, cameraUp);
  CollectParticles(scene, cameraRight, cameraUp);
  // Unlit triangles go first because they write depth and can hide what lies behind them. The
  // blended ones follow, with the additive light on top.
  DrawColorVertices(colorScratch_[2], viewProjection, MaterialKind::Unlit);
  DrawColorVertices(colorScratch_[1], viewProjection, MaterialKind::Transparent);
  DrawColorVertices(colorScratch_[0], viewProjection, MaterialKind::Additive);
  // Turns blending off and depth writing on again, so the next camera or the UI does not inherit
  // the state of the particles.
  SetBlend(MaterialKind::Lit);
  glEnable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::ClearView(const Camera& camera, glm::ivec4 viewport) {
  glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
  glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
  // glClear ignores the viewport but obeys the scissor rectangle, so without this a camera would
  // clear the whole framebuffer, bars included.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  const Color& background = camera.backgroundColor;
  // An off-screen picture keeps its background's alpha, so what the camera saw can be drawn
  // over the UI without it (a skin's preview on its card, or its silhouette).
  glClearColor(background.r, background.g, background.b, camera.targetTexture ? background.a : 1.f);
  // A camera that leaves the colour draws over the picture of the cameras before it. Depth is
  // cleared even then, so their surfaces cannot hide its own.
  glClear(camera.clearColorBuffer ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                  : GL_DEPTH_BUFFER_BIT);
}

// Draws a gradient above the horizon and returns whether it drew, so that the caller knows to
// restore the mesh state. A top colour with no alpha means no sky, and a camera that keeps the
// colour below it gets none either.
bool GlRenderer::DrawSky(const Camera& camera, const glm::mat4& viewProjection) {
  const Color& top = camera.backgroundTop;
  if (top.a <= 0.f || !camera.clearColorBuffer) return false;
  // Where the horizon crosses the view: a point far ahead at the eye's height.
  glm::vec3 ahead = camera.GetTransform().Forward();
  ahead.y = 0.f;
  if (glm::length(ahead) < 1e-3f) return false;  // straight up or down: no horizon in view
  const glm::vec3 eye = camera.GetTransform().Position();
  const glm::vec4 clip =
      viewProjection * glm::vec4(eye + glm::normalize(ahead) * camera.farClip * 0.5f, 1.f);
  // Dividing by w gives the height on screen from -1 at the bottom to 1 at the top. A point that
  // is not in front of the camera has no such place, and the bottom edge stands in for it.
  const float horizon = clip.w > 0.f ? std::clamp(clip.y / clip.w, -1.f, 1.f) : -1.f;
  // The fog's colour holds over the lower half of the sky, then shades to the top colour.
  const float from = horizon + (1.f - horizon) * 0.5f;
  // The start lies halfway between the horizon and the top edge. A level view has its horizon at 0
  // and starts at 0.5, so the gradient fills the top quarter of the view; a horizon at the top
  // edge gives 1 and leaves nothing to draw.
  if (from >= 0.999f) return false;
  // One quad in clip space from there to the top edge at the far end of the depth range, so the
  // depth test leaves only the background to shade: the rest of the view keeps the clear colour,
  // which the fog fades into.
  const glm::vec4 low = Vec(camera.backgroundColor), high{top.r, top.g, top.b, 1.f};
  constexpr float Far = 0.99999f;
  const ColorVertex v[4] = {{{-1.f, from, Far}, low},
                            {{1.f, from, Far}, low},
                            {{1.f, 1.f, Far}, high},
                            {{-1.f, 1.f, Far}, high}};
  // Borrows the bucket of the unlit lines, which is free at this point: RenderCamera collects
  // lines after the sky.
  std::vector<ColorVertex>& quad = colorScratch_[2];
  // Clockwise on screen: the renderer's front faces.
  quad.assign({v[0], v[2], v[1], v[0], v[3], v[2]});
  // The corners are already in clip space, so the matrix is the identity.
  DrawColorVertices(quad, glm::mat4(1.f), MaterialKind::Unlit);
  quad.clear();
  return true;
}

// Sends the mesh program what stays the same for a whole camera: view, lights and fog. It has to
// run before the camera's first DrawMesh, which sets just the values of its own mesh and relies on
// the program bound here.
void GlRenderer::SetMeshUniforms(const Scene& scene, const RenderSettings& settings,
                                 const Camera& camera, const glm::mat4& viewProjection,
                                 glm::vec3 eye) {
  // Lights: the camera's directional light (or a soft default from above) and point lights.
  glm::vec3 lightDirection = glm::normalize(glm::vec3{0.3f, -1.f, 0.5f});
  glm::vec3 lightColor{0.8f};
  std::vector<glm::vec4> pointPositions;
  std::vector<glm::vec3> pointColors;
  const SceneLights lights = SceneLights::For(scene, camera);
  auto colorOf = [](const Light& light) {
    return glm::vec3{light.color.r, light.color.g, light.color.b} * light.intensity;
  };
  if (const Light* sun = lights.directional) {
    // The light shines along its object's forward axis. Its colour replaces the default one
    // entirely, so the two are not added.
    lightDirection = glm::normalize(sun->GetTransform().Forward());
    lightColor = colorOf(*sun);
  }
  for (size_t i = 0; i < lights.pointCount; ++i) {
    const Light& light = *lights.points[i];
    // Position and range travel together in one vec4. The floor keeps the range above zero for a
    // light whose range was left at 0.
    pointPositions.emplace_back(light.GetTransform().Position(), std::max(light.range, 0.001f));
    pointColors.push_back(colorOf(light));
  }

  glUseProgram(meshProgram_.id);
  // Forgets what the last camera left: since then the sky, the lines or the UI may have bound
  // another vertex array or changed the blending.
  meshState_ = {};
  glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3f(mesh_.ambient, settings.ambientLight.r, settings.ambientLight.g,
              settings.ambientLight.b);
  glUniform3fv(mesh_.lightDirection, 1, glm::value_ptr(lightDirection));
  glUniform3fv(mesh_.lightColor, 1, glm::value_ptr(lightColor));
  glUniform1i(mesh_.pointCount, static_cast<GLint>(pointPositions.size()));
  // Without point lights there is no first element to take an address from; the count of 0 has
  // already been sent.
  if (!pointPositions.empty()) {
    glUniform4fv(mesh_.pointPosition, static_cast<GLsizei>(pointPositions.size()),
                 glm::value_ptr(pointPositions[0]));
    glUniform3fv(mesh_.pointColor, static_cast<GLsizei>(pointColors.size()),
                 glm::value_ptr(pointColors[0]));
  }
  glUniform3fv(mesh_.eye, 1, glm::value_ptr(eye));
  // Fog goes over as its start and the inverse of its length: from 20 to 60 this is 20 and 1 / 40
  // = 0.025. The floor avoids a division by zero or a negative value when the end is not beyond
  // the start.
  glUniform2f(mesh_.fogRange, settings.fogStart,
              1.f / std::max(settings.fogEnd - settings.fogStart, 0.001f));
  glUniform3f(mesh_.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
}

void GlRenderer::CollectMeshes(Scene& scene, const RenderSettings& settings, const Camera& camera,
                               const glm::mat4& viewProjection, glm::vec3 eye,
                               std::vector<Blended>& blended) {
  // What the camera cannot see is not sent: outside the view's planes, or (with fog) so far
  // that it is wholly fog-coloured over a background of the fog's colour, or black when additive.
  const std::array<glm::vec4, 6> planes = ViewPlanes(viewProjection);
  // The near plane's own reach: its half diagonal, with a margin.
  const float nearHalf = camera.nearClip * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  // A near corner lies at the square root of near² + half² + (half * aspect)², and the 5 covers
  // aspects up to 2, since 1 + 2² = 5. With a near plane of 0.1 and 60 degrees, half is about
  // 0.058, the root about 0.163 and the result about 0.245. A larger clearance of the camera's own
  // wins.
  const float clearance =
      std::max(camera.clearance,
               1.5f * std::sqrt(camera.nearClip * camera.nearClip + nearHalf * nearHalf * 5.f));
  const Color& background = camera.backgroundColor;
  // A wholly fogged mesh vanishes only against a background of the same colour; against another
  // one its outline would still show, so it must then be drawn.
  const bool fogHides = settings.fog && std::abs(background.r - settings.fogColor.r) < 0.004f &&
                        std::abs(background.g - settings.fogColor.g) < 0.004f &&
                        std::abs(background.b - settings.fogColor.b) < 0.004f;
  for (MeshRenderer* renderer : scene.FindAll<MeshRenderer>()) {
    // Renderers passed over here, or below for want of a mesh, do not count as culled; that number
    // is for meshes left out by the view, the eye or the fog.
    if (!renderer->IsLive() || renderer->mesh == MeshKind::None || !camera.Sees(renderer->layer))
      continue;
    const GpuMesh* mesh = renderer->mesh == MeshKind::Custom
                              ? CustomMeshFor(renderer->customMesh)
                              : &MeshFor(static_cast<int>(renderer->mesh), renderer->letter);
    if (!mesh || mesh->indexCount == 0) continue;
    const glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->centre, 1.f));
    // The longest axis of the matrix scales the radius, so the sphere still holds the mesh under
    // uneven scaling: a radius of 2 scaled by (1, 3, 1) becomes 6.
    const float radius =
        mesh->radius * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                 glm::length(glm::vec3(model[2]))});
    bool visible = true;
    // A mesh is dropped when its sphere lies wholly behind one plane. Near the corners of the view
    // a sphere may pass although nothing of it shows, which costs a draw but loses no picture.
    for (const glm::vec4& plane : planes)
      visible = visible && glm::dot(glm::vec3(plane), centre) + plane.w >= -radius;
    // A mesh this close to the eye would be cut open by the near plane, so it is left out whole.
    if (visible && ReachesEye(model, mesh->lo, mesh->hi, centre, radius, eye, clearance))
      visible = false;
    const bool blend = renderer->material.IsBlended() || renderer->FinalColor().a < 0.999f;
    // The near side of the sphere is what counts: with fog ending at 60, a mesh 70 away with a
    // radius of 5 begins at 65 and is beyond it, while a radius of 15 keeps it in.
    if (visible && settings.fog && glm::length(centre - eye) - radius > settings.fogEnd)
      visible = !(fogHides || renderer->material.kind == MaterialKind::Additive);
    if (!visible) {
      ++stats_.culled;
      continue;
    }
    // Sorting uses the object's own position and not the centre of its sphere. The entry keeps a
    // pointer into the mesh cache while later meshes may still be added, so the caches need a map
    // that leaves its entries in place, as std::unordered_map does.
    const float distance = glm::length(renderer->GetTransform().Position() - eye);
    (blend ? blended : opaque_).push_back({renderer, mesh, model, distance});
  }
}

// Draws one collected mesh. Model, normal matrix and colour are sent each time; the rest goes
// through meshState_ and is sent when it differs from the mesh before. Code that changes these GL
// values elsewhere must reset meshState_ too.
void GlRenderer::DrawMesh(const Blended& entry, const RenderSettings& settings) {
  const MeshRenderer& renderer = *entry.renderer;
  const GpuMesh& mesh = *entry.mesh;
  const glm::mat4& model = entry.model;
  // Keeps normals at right angles to their surface under uneven scaling: a scale of (2, 1, 1)
  // gives (0.5, 1, 1) here. The model matrix must be invertible, so no axis may be scaled to 0.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
  const Color color = renderer.FinalColor();
  const MaterialKind kind = renderer.material.kind;
  glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4f(mesh_.color, color.r, color.g, color.b, color.a);
  const glm::vec3 emission{renderer.material.emission.r, renderer.material.emission.g,
                           renderer.material.emission.b};
  if (emission != meshState_.emission) {
    meshState_.emission = emission;
    glUniform3fv(mesh_.emission, 1, glm::value_ptr(emission));
  }
  const int lit = kind == MaterialKind::Lit ? 1 : 0;
  if (lit != meshState_.lit) {
    meshState_.lit = lit;
    glUniform1i(mesh_.lit, lit);
  }
  // 0 is no fog, 1 the fog of ordinary surfaces and 2 that of additive ones, which fade to black
  // because adding the fog's colour would brighten the picture.
  const int fogMode = !settings.fog ? 0 : kind == MaterialKind::Additive ? 2 : 1;
  if (fogMode != meshState_.fogMode) {
    meshState_.fogMode = fogMode;
    glUniform1i(mesh_.fogMode, fogMode);
  }
  // A lit or unlit surface faded below full alpha (breaking glass) blends like a transparent one.
  const MaterialKind blend =
      kind == MaterialKind::Additive || color.a >= 0.999f ? kind : MaterialKind::Transparent;
  // Lit and unlit surfaces draw alike; only additive and transparent ones set another blend.
  const int blendWay = blend == MaterialKind::Additive      ? 1
                       : blend == MaterialKind::Transparent ? 2
                                                            : 0;
  if (blendWay != meshState_.blend) {
    meshState_.blend = blendWay;
    SetBlend(blend);
  }
  if (mesh.vao != meshState_.vao) {
    meshState_.vao = mesh.vao;
    glBindVertexArray(mesh.vao);
  }
  // The null pointer is offset 0 in the index buffer that the vertex array remembers.
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  ++stats_.meshes;
}

// Bucket 0 is additive, 1 transparent and 2 everything else. RenderCamera, DrawSky and
// CollectParticles use these numbers directly, so they change together.
std::vector<GlRenderer::ColorVertex>& GlRenderer::ColorBucket(MaterialKind kind) {
  return colorScratch_[kind == MaterialKind::Additive      ? 0
                       : kind == MaterialKind::Transparent ? 1
                                                           : 2];
}

// Turns each segment of a line into a quad of two triangles in the bucket of its material. Width
// and colour follow the distance walked along the line, not the point's number, so unevenly spaced
// points still give an even taper.
void GlRenderer::CollectLines(Scene& scene, const Camera& camera, glm::vec3 eye,
                              glm::vec3 cameraUp) {
  for (LineRenderer* line : scene.FindAll<LineRenderer>()) {
    if (!line->IsLive() || line->positions.size() < 2 || !camera.Sees(line->layer)) continue;
    const std::vector<glm::vec3> points = line->WorldPositions();
    float total = 0.f;
    for (size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
    std::vector<ColorVertex>& out = ColorBucket(line->material.kind);
    const glm::vec4 tint = Vec(line->material.color);
    float walked = 0.f;
    for (size_t i = 1; i < points.size(); ++i) {
      const glm::vec3 a = points[i - 1], b = points[i];
      const float length = glm::length(b - a);
      // Repeated points make a segment without a direction, and the division below would fail on
      // it.
      if (length <= 0.f) continue;
      // For points at 0, 1 and 4 the total is 4: the first segment runs from 0 to 0.25 and the
      // second from there to 1. A width going from 0.4 to 0 is 0.3 where they meet, so w1 is 0.15
      // there, half to either side.
      const float t0 = total > 0 ? walked / total : 0.f;
      walked += length;
      const float t1 = total > 0 ? walked / total : 1.f;
      const glm::vec3 along = (b - a) / length;
      // At right angles to both the segment and the way to the eye, so the ribbon shows the eye
      // its flat side.
      glm::vec3 side = glm::cross(along, eye - (a + b) * 0.5f);
      // A segment pointing straight at the eye gives a zero vector, which cannot be normalised, so
      // the camera's up axis takes its place.
      if (glm::length(side) < 1e-6f) side = cameraUp;
      side = glm::normalize(side);
      const float w0 = (line->startWidth + (line->endWidth - line->startWidth) * t0) * 0.5f;
      const float w1 = (line->startWidth + (line->endWidth - line->startWidth) * t1) * 0.5f;
      const glm::vec4 c0 = glm::mix(Vec(line->startColor), Vec(line->endColor), t0) * tint;
      const glm::vec4 c1 = glm::mix(Vec(line->startColor), Vec(line->endColor), t1) * tint;
      const ColorVertex v[4] = {
          {a - side * w0, c0}, {a + side * w0, c0}, {b + side * w1, c1}, {b - side * w1, c1}};
      out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
  }
}

// Turns live particles into squares spanned by the camera's right and up axes. They go into the
// additive bucket, so their order does not matter. Positions are used as world positions, with no
// transform of the effect applied.
void GlRenderer::CollectParticles(Scene& scene, glm::vec3 cameraRight, glm::vec3 cameraUp) {
  for (ParticleEffect* effect : scene.FindAll<ParticleEffect>()) {
    // Effects on UI objects are drawn with the UI, in reference units (GlUiRenderer).
    if (!effect->IsLive() || effect->GetObject().GetComponent<RectTransform>()) continue;
    std::vector<ColorVertex>& out = colorScratch_[0];
    for (const ParticleEffect::Particle& particle : effect->Particles()) {
      // Runs from 1 at birth to 0 at the end. A particle without a lifetime gets 0 and is skipped,
      // which also avoids dividing by zero.
      const float life = particle.lifetime > 0 ? 1.f - particle.age / particle.lifetime : 0.f;
      if (life <= 0.f) continue;
      glm::vec4 color = effect->colorOverLife
                            ? glm::mix(Vec(effect->endColor), Vec(effect->color), life)
                            : Vec(effect->color);
      // Fades the particle out even when its colour does not change over its life.
      color.a *= life;
      // Puffs and flames swell as they fade.
      const float size = particle.size * (1.f + 0.6f * (1.f - life));
      // Half the size goes to either side of the centre. At half its life a particle of size 1 has
      // grown to 1.3 and reaches 0.65 each way.
      const glm::vec3 r = cameraRight * size * 0.5f, u = cameraUp * size * 0.5f;
      const glm::vec3 p = particle.position;
      const ColorVertex v[4] = {
          {p - r - u, color}, {p + r - u, color}, {p + r + u, color}, {p - r + u, color}};
      out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
  }
}

// Streams the triangles into the shared buffer and draws them in one call. An empty list returns
// before any GL state is touched; otherwise the program, the vertex array and the blending are
// left changed for the caller to put right.
void GlRenderer::DrawColorVertices(const std::vector<ColorVertex>& vertices,
                                   const glm::mat4& viewProjection, MaterialKind kind) {
  if (vertices.empty()) return;
  glUseProgram(colorProgram_.id);
  glUniformMatrix4fv(colorProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  SetBlend(kind);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  // Giving the buffer new storage on each call lets the driver keep the old contents for draws
  // still under way, so it need not wait for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)),
               vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats_.drawCalls;
}

// Copies the window's picture as four bytes a pixel, waiting until the drawing is done. GL returns
// the bottom row first, so a caller that wants the top row first has to flip it.
std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows are packed without padding, which is what the size of the vector assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace engine
