#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/gl/GlUiRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class MeshRenderer;
class Scene;
struct RenderSettings;
struct UiRect;

// Draws a scene with OpenGL 3.3 core: cameras into their targets or the letter-boxed window
// area, meshes made in code with their materials, line ribbons and particles facing the camera,
// fog, then the UI of every canvas over it. Needs a current context; owns every GL object it
// makes.
class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders; false with a reason when that fails.
  bool Init(std::string* error);
  void Render(Scene& scene, const RenderSettings& settings, int width, int height);
  // The pixels of the default framebuffer, RGBA, rows bottom to top.
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;

  struct Stats {
    int drawCalls = 0;
    int meshes = 0;
    int culled = 0;  // meshes outside the view or wholly in the fog
    int uiQuads = 0;
  };
  const Stats& LastStats() const { return stats_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    glm::vec3 centre{0.f};  // bounding sphere in the mesh's own space
    float radius = 0.f;
    glm::vec3 lo{0.f}, hi{0.f};  // bounding box in the mesh's own space
  };
  struct ColorVertex {
    glm::vec3 position;
    glm::vec4 color;
  };
  struct Target {
    std::weak_ptr<RenderTexture> owner;
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  struct Blended {
    MeshRenderer* renderer;
    const GpuMesh* mesh;
    glm::mat4 model;
    float distance;
  };
  struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint Uniform(const char* name);
  };

  // One camera's view: clear, mesh uniforms, meshes (opaque near to far, blended far to near),
  // then lines and world particles as coloured triangles.
  void RenderCamera(Scene& scene, const RenderSettings& settings, Camera& camera,
                    glm::ivec4 viewport);
  void ClearView(const Camera& camera, glm::ivec4 viewport);
  // The sky gradient over what the opaque surfaces left; true when it was drawn (the colour
  // program is bound then).
  bool DrawSky(const Camera& camera, const glm::mat4& viewProjection);
  void SetMeshUniforms(const Scene& scene, const RenderSettings& settings, const Camera& camera,
                       const glm::mat4& viewProjection, glm::vec3 eye);
  // The meshes the camera sees: opaque ones into opaque_, blended ones into `blended`.
  void CollectMeshes(Scene& scene, const RenderSettings& settings, const Camera& camera,
                     const glm::mat4& viewProjection, glm::vec3 eye, std::vector<Blended>& blended);
  void DrawMesh(const Blended& entry, const RenderSettings& settings);
  std::vector<ColorVertex>& ColorBucket(MaterialKind kind);
  void CollectLines(Scene& scene, const Camera& camera, glm::vec3 eye, glm::vec3 cameraUp);
  void CollectParticles(Scene& scene, glm::vec3 cameraRight, glm::vec3 cameraUp);
  void DrawColorVertices(const std::vector<ColorVertex>& vertices, const glm::mat4& viewProjection,
                         MaterialKind kind);
  const GpuMesh& MeshFor(int kind, char letter);
  const GpuMesh* CustomMeshFor(const std::shared_ptr<const MeshData>& data);
  static GpuMesh Upload(const MeshData& data);
  static void Release(GpuMesh& mesh);
  // The off-screen picture (a texture) the window's cameras draw into at a lower render scale.
  bool PrepareSceneTarget(int width, int height);
  Target* TargetFor(const std::shared_ptr<RenderTexture>& texture);
  GLuint TextureOf(std::uint64_t renderTextureId) const;
  GLuint PictureFor(const std::string& path);

  // Uniform locations of the mesh program, looked up once (a draw sets a dozen of them).
  struct MeshUniforms {
    GLint model = -1, viewProjection = -1, normalMatrix = -1, color = -1, emission = -1, lit = -1,
          ambient = -1, lightDirection = -1, lightColor = -1, pointCount = -1, pointPosition = -1,
          pointColor = -1, fogMode = -1, eye = -1, fogRange = -1, fogColor = -1;
  };
  struct CustomMesh {
    std::weak_ptr<const MeshData> owner;
    GpuMesh mesh;
  };

  Program meshProgram_, colorProgram_;
  MeshUniforms mesh_;
  std::map<int, GpuMesh> meshes_;
  std::map<const MeshData*, CustomMesh> customMeshes_;
  Target scene_;  // render-scale target; framebuffer 0 while none
  std::vector<Blended> opaque_;
  std::map<std::uint64_t, Target> targets_;
  std::map<std::string, GLuint> pictures_;
  GLuint colorVao_ = 0, colorVbo_ = 0;
  GlUiRenderer ui_;
  std::vector<ColorVertex> colorScratch_[3];
  // What the mesh draws last set, so a run of alike meshes sends only what changes between them:
  // each call costs the browser's GL layer a check and a command for the GPU process.
  struct MeshState {
    int lit = -1, fogMode = -1, blend = -1;
    glm::vec3 emission{-1.f};
    GLuint vao = 0;
  };
  MeshState meshState_;  // reset where other drawing changes the program, blending or arrays
  Stats stats_;
};

}  // namespace engine
