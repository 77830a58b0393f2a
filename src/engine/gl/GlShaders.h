#pragma once

namespace engine::shaders {

// The first line of every shader. The bodies keep to what OpenGL 3.3 core and OpenGL ES 3.0
// share, so a phone build changes only this line (and adds the precision statement).
#ifdef LF_GLES
inline constexpr const char* kVersion = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kVersion = "#version 330 core\n";
#endif

// Meshes: lit colour (ambient, one directional light, up to four point lights), unlit, additive
// and transparent, with linear distance fog. Light and fog are worked out per vertex: the
// software renderer the game must run on pays for every instruction of the fragment shader on
// every pixel, and the corridor is made of flat faces, which per-vertex light shades the same.
// Long faces are cut along their length (the corridor's floor and walls), so the fog of their
// far ends is not smeared over the middle.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;         // 1: lit, 0: colour as is
uniform vec3 uAmbient;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform int uPointCount;
uniform vec4 uPointPosition[4];  // xyz, range
uniform vec3 uPointColor[4];
uniform int uFogMode;     // 0: none, 1: towards the fog colour, 2: towards black (additive)
uniform vec3 uEye;
uniform vec2 uFogRange;   // start, 1 / (end - start)
uniform vec3 uFogColor;
out vec3 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 color = uColor.rgb;
  if (uLit == 1) {
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 light = uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
      vec3 toLight = uPointPosition[i].xyz - world.xyz;
      float d = length(toLight);
      float falloff = clamp(1.0 - d / uPointPosition[i].w, 0.0, 1.0);
      light += uPointColor[i] * max(dot(n, toLight / max(d, 0.0001)), 0.0) * falloff * falloff;
    }
    color = color * light + uEmission;
  }
  if (uFogMode != 0) {
    float f = clamp((length(world.xyz - uEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    color = uFogMode == 1 ? mix(color, uFogColor, f) : color * (1.0 - f);
  }
  vColor = color;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vColor;
uniform float uAlpha;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, uAlpha); }
)";

// Lines and particles: world positions with a colour per vertex.
inline constexpr const char* kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// UI: window pixels, a texture coordinate and a colour; mode 0 plain colour, 1 picture,
// 2 font coverage in the red channel.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
  if (uMode == 1) {
    fragColor = vColor * texture(uTexture, vUv);
  } else if (uMode == 2) {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
  } else {
    fragColor = vColor;
  }
}
)";

}  // namespace engine::shaders
