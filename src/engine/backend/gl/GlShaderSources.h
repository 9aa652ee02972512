#pragma once

namespace engine::glsl {

// Shader bodies without the version line (GlProgram adds it), written for GLSL 3.30 core and
// GLSL ES 3.00 alike.

// Meshes: lit (hemisphere ambient, directional and point lights) or unlit, vertex colour ×
// material colour × texture, fog. Lighting is computed per vertex: the game's meshes are flat
// (each triangle has its own vertices with the face normal), so this gives the same faceted
// result as per-pixel lighting at a fraction of the cost on a software rasteriser.
// SHADE is "flat" for meshes whose triangles each have one normal and one colour (their
// vertices are shared, and the last corner of a triangle gives its face), empty otherwise.
// Instances: one model matrix, normal matrix and tint per drawn copy.
// UNTEXTURED, for materials without a texture, leaves out the lookup and its coordinates.
// FACE (flat and untextured) works out each triangle's colour before fog at its provoking
// vertex, so a fragment only mixes in the fog.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iNormal0;
layout(location = 9) in vec4 iNormal1;
layout(location = 10) in vec4 iNormal2;
layout(location = 11) in vec4 iTint;
uniform mat4 uViewProj;
uniform vec4 uUVST;
uniform int uLit;
uniform vec3 uDirLightDir[2];
uniform vec3 uDirLightColor[2];
uniform int uDirCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
uniform int uPointCount;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
#ifdef FACE
uniform vec4 uColor;
uniform vec3 uEmission;
flat out vec4 vFace;
#else
SHADE out vec3 vLight;
SHADE out vec4 vColor;
#endif
#ifndef UNTEXTURED
out vec2 vUV;
#endif
out float vFog;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 wp = model * vec4(aPos, 1.0);
  vec3 light = vec3(1.0);
  if (uLit == 1) {
    vec3 n = normalize(mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal);
    // Face the viewer: thin double-sided parts (grass, leaves) are lit on the side one sees.
    if (dot(n, uCamPos - wp.xyz) < 0.0) n = -n;
    light = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
    for (int i = 0; i < uDirCount; ++i) light += uDirLightColor[i] * max(dot(n, -uDirLightDir[i]), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPosRange[i].xyz - wp.xyz;
      float dist = length(d);
      float att = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);
      light += uPointColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * att * att;
    }
  }
#ifdef FACE
  vec4 base = uColor * (aColor * iTint);
  vFace = vec4(base.rgb * light + uEmission, base.a);
#else
  vLight = light;
  vColor = aColor * iTint;
#endif
#ifndef UNTEXTURED
  vUV = aUV * uUVST.xy + uUVST.zw;
#endif
  vFog = FogFactor(wp.xyz);
  gl_Position = uViewProj * wp;
}
)";

inline constexpr const char* kFogFunctions = R"(
uniform vec4 uFog;       // start, end, density, mode (0 off, 1 linear, 2 exp, 3 exp2)
uniform vec3 uFogColor;
uniform vec3 uCamPos;
float FogFactor(vec3 worldPos) {
  if (uFog.w < 0.5) return 1.0;
  float d = length(uCamPos - worldPos);
  if (uFog.w < 1.5) return clamp((uFog.y - d) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
  if (uFog.w < 2.5) return clamp(exp(-uFog.z * d), 0.0, 1.0);
  float e = uFog.z * d;
  return clamp(exp(-e * e), 0.0, 1.0);
}
)";

inline constexpr const char* kMeshFragment = R"(
#ifdef FACE
flat in vec4 vFace;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uFogColor, vFace.rgb, vFog), vFace.a); }
#else
SHADE in vec3 vLight;
SHADE in vec4 vColor;
in float vFog;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uFogColor;
#ifndef UNTEXTURED
in vec2 vUV;
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
#ifndef UNTEXTURED
  base *= texture(uTex, vUV);
#endif
  vec3 rgb = base.rgb * vLight + uEmission;
  fragColor = vec4(mix(uFogColor, rgb, vFog), base.a);
}
#endif
)";

// Camera-facing particle quads, one instance per particle; also blob shadows (flat discs).
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iExtra;     // rotation (radians), stretched length
layout(location = 4) in vec4 iVelocity;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamPosV;
uniform int uMode;  // 0 billboard, 1 stretched, 2 horizontal, 3 vertical
out vec2 vUV;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
  vec3 center = (uModel * vec4(iPosSize.xyz, 1.0)).xyz;
  float size = iPosSize.w;
  vec2 c = aCorner;
  vec3 p;
  if (uMode == 1) {
    vec3 v = mat3(uModel) * iVelocity.xyz;
    float speed = length(v);
    vec3 dir = speed > 0.00001 ? v / speed : uCamUp;
    vec3 side = cross(dir, normalize(uCamPosV - center));
    float sl = length(side);
    side = sl > 0.00001 ? side / sl : uCamRight;
    p = center + side * (c.x * size) + dir * (c.y * iExtra.y);
  } else {
    float s = sin(iExtra.x);
    float k = cos(iExtra.x);
    vec2 r = vec2(c.x * k - c.y * s, c.x * s + c.y * k) * size;
    vec3 right = uCamRight;
    vec3 up = uCamUp;
    if (uMode == 2) {
      right = vec3(1.0, 0.0, 0.0);
      up = vec3(0.0, 0.0, 1.0);
    } else if (uMode == 3) {
      vec3 flatRight = vec3(uCamRight.x, 0.0, uCamRight.z);
      right = length(flatRight) > 0.0001 ? normalize(flatRight) : vec3(1.0, 0.0, 0.0);
      up = vec3(0.0, 1.0, 0.0);
    }
    p = center + right * r.x + up * r.y;
  }
  vUV = aCorner + 0.5;
  vColor = iColor;
  vWorldPos = p;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vWorldPos;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uHasTex;
uniform int uAdditive;
out vec4 fragColor;
void main() {
  vec4 c = uColor * vColor;
  if (uHasTex == 1) {
    c *= texture(uTex, vUV);
  } else {
    // A soft round spot when the material has no texture.
    float r = length(vUV - vec2(0.5)) * 2.0;
    c.a *= 1.0 - smoothstep(0.35, 1.0, r);
  }
  if (c.a <= 0.002) discard;
  float f = FogFactor(vWorldPos);
  // Additive light fades out in fog instead of turning fog-coloured.
  c.rgb = uAdditive == 1 ? c.rgb * f : mix(uFogColor, c.rgb, f);
  fragColor = c;
}
)";

// Position + colour: immediate lines and triangles, trails.
inline constexpr const char* kColorVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uMVP;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The sky gradient on a grid over the screen at the far plane, only in the cells that reach
// above the horizon (below it the camera's clear colour, the horizon colour, shows). The colour
// is worked out per vertex, so the pixels only interpolate it.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aPos;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uExponent;
out vec3 vColor;
void main() {
  vec4 far = uInvViewProj * vec4(aPos, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  float y = dir.y;
  vColor = mix(uHorizon, uTop, pow(max(y, 0.0), uExponent));
  gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Full-screen passes.
inline constexpr const char* kPostVertex = R"(
layout(location = 0) in vec2 aPos;
out vec2 vUV;
void main() {
  vUV = aPos * 0.5 + 0.5;
  gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

inline constexpr const char* kCopyFragment = R"(
in vec2 vUV;
uniform sampler2D uSource;
out vec4 fragColor;
void main() { fragColor = texture(uSource, vUV); }
)";

// The camera image effects in one pass: the analog-TV look (barrel distortion, grey scale,
// noise, scan lines) and the white balance, either one or both in either order.
inline constexpr const char* kEffectsFragment = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform int uTv;          // analog TV on
uniform int uWb;          // white balance on
uniform int uWbFirst;     // white balance before the TV look
uniform vec4 uNoise;      // intensity, time, width, height
uniform vec4 uScanlines;  // intensity, count, offset, vertical
uniform vec4 uDistort;    // distortion, cubic distortion, scale, grayscale
uniform vec3 uWhite;
uniform int uComplex;
out vec4 fragColor;
const mat3 kToLms = mat3(0.3811, 0.1967, 0.0241, 0.5783, 0.7244, 0.1288, 0.0402, 0.0782, 0.8444);
const mat3 kFromLms = mat3(4.4679, -1.2186, 0.0497, -3.5873, 2.3809, -0.2439, 0.1193, -0.1624, 1.2045);
// Arithmetic hash: a software rasteriser's sin is slow.
float Hash(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}
vec3 Balance(vec3 col) {
  vec3 w = max(uWhite, vec3(0.001));
  // Normalised by the white's luminance, so the balance shifts hue without changing brightness.
  float lum = max(dot(w, vec3(0.299, 0.587, 0.114)), 0.001);
  if (uComplex == 1) {
    vec3 wl = max(kToLms * (w / lum), vec3(0.001));
    return clamp(kFromLms * ((kToLms * col) / wl), 0.0, 1.0);
  }
  return clamp(col / (w / lum), 0.0, 1.0);
}
void main() {
  vec2 uv = vUV;
  if (uTv == 1) {
    vec2 c = vUV - 0.5;
    float r2 = dot(c, c);
    float f = uDistort.y == 0.0 ? 1.0 + r2 * uDistort.x : 1.0 + r2 * (uDistort.x + uDistort.y * sqrt(r2));
    uv = f * uDistort.z * c + 0.5;
  }
  vec3 col = texture(uSource, uv).rgb;
  if (uWb == 1 && uWbFirst == 1) col = Balance(col);
  if (uTv == 1) {
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) col = vec3(0.0);
    if (uDistort.w > 0.5) col = vec3(dot(col, vec3(0.299, 0.587, 0.114)));
    float n = Hash(floor(vUV * uNoise.zw) + vec2(uNoise.y * 37.0, uNoise.y * 91.0));
    col *= 1.0 + (n - 0.5) * 2.0 * uNoise.x;
    float along = uScanlines.w > 0.5 ? uv.x : uv.y;
    float linesPerPixel = uScanlines.y / (uScanlines.w > 0.5 ? uNoise.z : uNoise.w);
    // Lines denser than the pixels would alias; they blend into their average darkening.
    float k = clamp(1.5 - linesPerPixel, 0.0, 1.0);
    float wave = k > 0.0 ? 0.5 + 0.5 * sin((along * uScanlines.y + uScanlines.z) * 6.2831853) : 0.5;
    col *= 1.0 - uScanlines.x * 0.25 * mix(0.5, 1.0 - wave, k);
  }
  if (uWb == 1 && uWbFirst == 0) col = Balance(col);
  fragColor = vec4(col, 1.0);
}
)";

// The interface: pixel positions, texture or alpha-only coverage, colour.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;  // 0 colour only, 1 texture, 2 coverage (alpha only)
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uMode == 1) c *= texture(uTex, vUV);
  else if (uMode == 2) c.a *= texture(uTex, vUV).r;
  fragColor = c;
}
)";

}  // namespace engine::glsl
