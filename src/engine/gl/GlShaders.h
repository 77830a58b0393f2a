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
uniform vec4 uColor;  // its alpha: the vertices carry the lit colour only
out vec4 fragColor;
void main() { fragColor = vec4(vColor, uColor.a); }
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

// UI: window pixels, a texture coordinate, two colours and a shape per vertex, and the way the
// pixel is made (aMode):
//   0 plain colour;
//   1 picture: the texture times the colour;
//   2 glyph: a signed distance field in the red channel, 0.5 on the outline; shape.x widens it
//     into an outline in the second colour, shape.y softens its edge (a shadow's blur), both
//     in field units;
//   3 rounded box: uv is the pixel's place from the box's centre, shape holds the half size,
//     the corner radius and the border width (pixels, border in the second colour), aSoft the
//     blur in pixels (a drop shadow); the colour is interpolated top to bottom (the gradient);
//   4 silhouette: the colour where the texture is opaque.
// Each mode's work stays small: the software renderer runs it on every UI pixel.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aColor2;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aModeSoft;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vColor2;
out vec4 vShape;
out vec2 vModeSoft;
void main() {
  vUv = aUv;
  vColor = aColor;
  vColor2 = aColor2;
  vShape = aShape;
  vModeSoft = aModeSoft;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vColor2;
in vec4 vShape;
in vec2 vModeSoft;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  int mode = int(vModeSoft.x + 0.5);
  if (mode == 0) {
    fragColor = vColor;
  } else if (mode == 1) {
    fragColor = vColor * texture(uTexture, vUv);
  } else if (mode == 2) {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float edge = 0.5 - vShape.x;
    float outer = smoothstep(edge - w - vShape.y, edge + w, d);
    vec4 inner = mix(vColor2, vColor, fill);
    fragColor = vec4(inner.rgb, inner.a * outer);
  } else if (mode == 3) {
    vec2 q = abs(vUv) - vShape.xy + vShape.z;
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float soft = max(vModeSoft.y, 0.7);
    float cover = 1.0 - smoothstep(-soft, soft, dist);
    float body = 1.0 - smoothstep(-0.7, 0.7, dist + vShape.w);
    vec4 c = vShape.w > 0.0 ? mix(vColor2, vColor, body) : vColor;
    fragColor = vec4(c.rgb, c.a * cover);
  } else {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a);
  }
}
)";

// A picture drawn as it is (the scene's smaller picture scaled up over the window): the UI's
// vertices, read for the position and the texture coordinate only. Its own shader, because the
// software renderer runs every branch of the UI's shader on each of the window's pixels.
inline constexpr const char* kPictureVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kPictureFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

}  // namespace engine::shaders
