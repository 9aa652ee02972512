/*
 * Draws a frame of the render world with OpenGL: cameras in depth order, then the interface, then
 * pending captures. OnRender picks the screen target and calls RenderCamera, which culls renderers
 * into opaque and transparent lists, sorts them and issues instanced draws, followed by the sky,
 * blob shadows, blended items, script lines and image effects. Impl holds the GL objects, the
 * resource cache, the current view and vertex arrays that draws refill in turn. The view must be
 * set before the draw helpers run, since they read it, and the GL context must be current from
 * Create to destruction.
 */
#include "engine/backend/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/backend/gl/GlApi.h"
#include "engine/backend/gl/GlProgram.h"
#include "engine/backend/gl/GlResourceCache.h"
#include "engine/backend/gl/GlShaderSources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Files.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/AnalogTV.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UiOverlay.h"
#include "engine/render/WhiteBalance.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Slots of GlResourceCache::Scratch.
constexpr int kScratchScene = 0;
// Two targets that intermediate effect passes alternate between, so that a pass does not sample
// the picture it is writing.
constexpr int kScratchPingA = 1;
constexpr int kScratchPingB = 2;
// Holds the whole screen while the render scale is below 1; OnRender stretches it to the window.
constexpr int kScratchScaled = 3;
// A 1920x1080 camera with effects draws its scene at 1440x810.
constexpr float kEffectSceneScale = 0.75f;

// Sent to the GPU as it stands: 16 floats, 64 bytes, read as four attributes of four floats. The
// padding keeps that grouping, so a changed field order must be matched by the attribute setup in
// Init and by the shader.
struct ParticleInstance {
  float px, py, pz, size;
  float r, g, b, a;
  float rotation, length, pad0, pad1;
  float vx, vy, vz, pad2;
};

// 16 bytes, with the colour at offset 12; Init's attribute pointers depend on this layout.
struct ColorVertex {
  float x, y, z;
  uint8_t r, g, b, a;
};

// 20 bytes: position at 0, texture coordinates at 8, colour at 16, as Init declares them.
struct UiVertex {
  float x, y;
  float u, v;
  uint8_t r, g, b, a;
};

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
uint8_t Byte(float f) { return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); }

GLenum ToGl(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero:
      return GL_ZERO;
    case BlendFactor::One:
      return GL_ONE;
    case BlendFactor::DstColor:
      return GL_DST_COLOR;
    case BlendFactor::SrcColor:
      return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha:
      return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate:
      return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

// Upper 3x3 of the inverse transpose, column-major, for normals.
std::array<float, 9> NormalMatrix(const Matrix4x4& m) {
  // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a scale of
  // (2, 1, 1) turns the x entry into 0.5. Lengths change, so the result is not normalised.
  const Matrix4x4 it = m.inverse().transpose();
  return {it(0, 0), it(1, 0), it(2, 0), it(0, 1), it(1, 1), it(2, 1), it(0, 2), it(1, 2), it(2, 2)};
}

// The six clip planes of a view-projection matrix, in the space that matrix takes as input. They
// are not normalised, which is fine because Visible looks at signs alone.
struct Frustum {
  std::array<Vector4, 6> planes;
  explicit Frustum(const Matrix4x4& vp) {
    const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
    auto add = [](const Vector4& a, const Vector4& b, float s) {
      return Vector4(a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s);
    };
    // Clip space keeps -w <= x, y, z <= w, so the planes are the fourth row plus or minus one of
    // the others: left, right, bottom, top, near, far.
    planes = {add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
              add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
  }
  [[nodiscard]] bool Visible(const Bounds& b) const {
    for (const auto& p : planes) {
      // The box corner furthest along the plane normal.
      const float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w +
                      std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y +
                      std::fabs(p.z) * b.extents.z;
      // If even that corner lies behind one plane, the whole box is outside. A box near a frustum
      // corner can pass without being in view, which costs a draw but loses nothing.
      if (d < 0.0f) return false;
    }
    return true;
  }
};

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float Sq(float v) { return v * v; }

// Made on first use and kept for the rest of the program; stands in for a renderer slot without a
// material.
Material& DefaultMaterial() {
  static Material m(Shader::Find("Standard"));
  return m;
}

Material& DefaultParticleMaterial() {
  static Material m(Shader::Find("Particles/Alpha Blended"));
  return m;
}

}  // namespace

// Holds the GL state of the renderer and does the drawing for OnRender. Its vertex arrays are
// members so that their memory is reused from draw to draw.
struct GlRenderer::Impl {
  GlResourceCache cache;
  // The *Plain variants leave out the texture lookup and its coordinates, for untextured
  // materials (nearly all of them): on a software rasteriser every fragment pays for them.
  GlProgram meshSmooth, meshFlat, meshSmoothPlain, meshFlatPlain, particle, color, sky, copy, effects, ui;
  // Buffers and vertex arrays start at 0, which the glDelete calls ignore, so an Impl whose Init
  // failed halfway can still be destroyed.
  GLuint quadVao = 0, quadVbo = 0, instanceVbo = 0, meshInstanceVbo = 0;
  std::vector<GlResourceCache::MeshInstance> meshInstances;
  GLuint fullVao = 0, fullVbo = 0;
  GLuint skyVao = 0, skyVbo = 0;
  std::vector<float> skyGrid;
  GLuint colorVao = 0, colorVbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  // Number of quads the index buffer can serve so far; DrawUi enlarges it on demand.
  size_t uiIndexQuads = 0;
  GLuint samplerLinear = 0, samplerNearest = 0;
  int drawW = 0, drawH = 0;
  int frame = 0;
  // Points at the renderer's stats_, set by the GlRenderer constructor; the draw helpers write
  // through it unchecked.
  Stats* stats = nullptr;
  // Shared by particle systems and blob shadows: a caller clears and fills it right before
  // DrawInstances.
  std::vector<ParticleInstance> instances;
  // Shared by trails and script geometry: cleared and refilled before DrawColorVerts.
  std::vector<ColorVertex> colorVerts;
  std::vector<UiVertex> uiVerts;
  // Frames whose GL error was logged; OnRender stops at 5 so a repeating error does not flood the
  // log.
  int glErrorsLogged = 0;

  // The camera being drawn.
  struct View {
    const Camera* camera = nullptr;
    Matrix4x4 viewProj;
    Vector3 eye, right, up, forward;
    Frustum frustum{Matrix4x4::identity()};
  } view;

  // One thing to draw for the current camera. Meshes fill mesh, submesh, material, state and
  // model; particle systems and trails carry their pointer and the sort fields, since their own
  // draw functions work out the rest.
  struct DrawItem {
    const GlResourceCache::MeshEntry* mesh = nullptr;
    int submesh = 0;
    Material* material = nullptr;
    // A copy taken when the item is made, so the sort and the draw use the same state.
    RenderState state;
    Matrix4x4 model;
    Color tint = Color::white();
    // Distance from the eye, the sort key within one queue: ascending for opaque items, descending
    // for transparent ones.
    float distance = 0.0f;
    int order = 0;
    int kind = 0;  // 0 mesh, 1 particle system, 2 trail
    const ParticleSystem* particles = nullptr;
    const TrailRenderer* trail = nullptr;
  };

  // Needs the context current. The counts passed to the delete calls must match the arrays beside
  // them.
  ~Impl() {
    GLuint buffers[] = {quadVbo, instanceVbo, fullVbo, colorVbo, uiVbo, uiIbo, meshInstanceVbo, skyVbo};
    glDeleteBuffers(8, buffers);
    GLuint arrays[] = {quadVao, fullVao, colorVao, uiVao, skyVao};
    glDeleteVertexArrays(5, arrays);
    GLuint samplers[] = {samplerLinear, samplerNearest};
    glDeleteSamplers(2, samplers);
  }

  // Builds the programs, then the vertex layouts and samplers. It returns false at the first
  // program that fails, with the driver's log in error.
  bool Init(std::string* error, bool gles) {
    const std::string fog = glsl::kFogFunctions;
    // Defines come before the shared functions and the shader body because the preprocessor has to
    // meet them first; GlProgram puts the version line ahead of it all.
    const std::string smooth = "#define SHADE\n", flat = "#define SHADE flat\n";
    if (!meshSmooth.Build("mesh", smooth + fog + glsl::kMeshVertex, smooth + glsl::kMeshFragment, gles,
                          error))
      return false;
    if (!meshFlat.Build("flat mesh", flat + fog + glsl::kMeshVertex, flat + glsl::kMeshFragment, gles, error))
      return false;
    const std::string plain = "#define UNTEXTURED\n";
    if (!meshSmoothPlain.Build("untextured mesh", plain + smooth + fog + glsl::kMeshVertex,
                               plain + smooth + glsl::kMeshFragment, gles, error))
      return false;
    const std::string face = "#define FACE\n";
    if (!meshFlatPlain.Build("untextured flat mesh", plain + face + flat + fog + glsl::kMeshVertex,
                             plain + face + flat + glsl::kMeshFragment, gles, error))
      return false;
    // GetMesh is handed this buffer, so it has to exist before the first mesh is looked up.
    glGenBuffers(1, &meshInstanceVbo);
    if (!particle.Build("particle", glsl::kParticleVertex, fog + glsl::kParticleFragment, gles, error))
      return false;
    if (!color.Build("color", glsl::kColorVertex, glsl::kColorFragment, gles, error)) return false;
    if (!sky.Build("sky", glsl::kSkyVertex, glsl::kSkyFragment, gles, error)) return false;
    if (!copy.Build("copy", glsl::kPostVertex, glsl::kCopyFragment, gles, error)) return false;
    if (!effects.Build("image effects", glsl::kPostVertex, glsl::kEffectsFragment, gles, error)) return false;
    if (!ui.Build("ui", glsl::kUiVertex, glsl::kUiFragment, gles, error)) return false;

    // Particle quad corners and per-instance data.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glGenBuffers(1, &instanceVbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    // Corners run from -0.5 to 0.5, so a particle's size is its full width. Their order suits a
    // triangle strip.
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Attributes 1 to 4 start at bytes 0, 16, 32 and 48 of ParticleInstance. A divisor of 1 steps
    // them once per particle instead of once per corner.
    for (int i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(static_cast<GLuint>(1 + i));
      glVertexAttribPointer(static_cast<GLuint>(1 + i), 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                            reinterpret_cast<void*>(static_cast<uintptr_t>(i * 16)));
      glVertexAttribDivisor(static_cast<GLuint>(1 + i), 1);
    }

    // One triangle that covers the viewport.
    const float full[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
    // The corners at 3 reach past the screen, so a single triangle covers the -1 to 1 square and
    // there is no diagonal along which pixels are shaded twice.
    glGenVertexArrays(1, &fullVao);
    glGenBuffers(1, &fullVbo);
    glBindVertexArray(fullVao);
    glBindBuffer(GL_ARRAY_BUFFER, fullVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(full), full, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &skyVbo);
    glBindVertexArray(skyVao);
    // The vertex array records the buffer bound when the attribute pointer is set. The data may be
    // replaced later by DrawSky without declaring the layout again.
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &colorVao);
    glGenBuffers(1, &colorVbo);
    glBindVertexArray(colorVao);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), nullptr);
    glEnableVertexAttribArray(1);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ColorVertex), reinterpret_cast<void*>(12));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // The index buffer binding is part of the vertex array, so it is made while uiVao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);

    // Sampler objects override the filter and wrap settings of the texture bound to their unit.
    // DrawUi uses these for images that should clamp.
    glGenSamplers(1, &samplerLinear);
    glSamplerParameteri(samplerLinear, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(samplerLinear, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(samplerLinear, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplerLinear, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &samplerNearest);
    glSamplerParameteri(samplerNearest, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(samplerNearest, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(samplerNearest, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplerNearest, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Samplers read texture unit 0 everywhere.
    for (GlProgram* p : {&meshSmooth, &meshFlat, &particle, &copy, &effects, &ui}) {
      p->Use();
      // The post passes name their sampler uSource and the others uTex. The untextured mesh
      // variants are left out because they have no sampler. A program remembers its uniform
      // values, so setting this once is enough.
      const bool tex = p == &meshSmooth || p == &meshFlat || p == &particle || p == &ui;
      glUniform1i(p->Uniform(tex ? "uTex" : "uSource"), 0);
    }
    glUseProgram(0);
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
      if (error) *error = fmt::format("GL error 0x{:x} while setting up the renderer", err);
      return false;
    }
    return true;
  }

  // ---- state ----

  void ApplyState(const RenderState& s, bool mirrored) {
    if (s.blend) {
      glEnable(GL_BLEND);
      // Colour uses the material's factors, while alpha builds up as coverage: 0.5 over 0.5 gives
      // 0.5 + 0.5 * 0.5 = 0.75.
      glBlendFuncSeparate(ToGl(s.src), ToGl(s.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    if (s.zTest) {
      glEnable(GL_DEPTH_TEST);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    if (s.cull == CullMode::Off) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    // Clockwise fronts; a mirroring transform reverses the winding.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
  }

  // Sets the eye position and the fog, which are the same for a whole camera. Reads view.eye, so
  // the view must already be filled in.
  void SetSceneUniforms(GlProgram& p) {
    p.Use();
    glUniform3f(p.Uniform("uCamPos"), view.eye.x, view.eye.y, view.eye.z);
    // 0 means no fog, 1 linear, 2 exponential, 3 the remaining mode. It travels in the fourth
    // component of uFog.
    int mode = 0;
    if (RenderSettings::fog) {
      mode = RenderSettings::fogMode == FogMode::Linear        ? 1
             : RenderSettings::fogMode == FogMode::Exponential ? 2
                                                               : 3;
    }
    glUniform4f(p.Uniform("uFog"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity, static_cast<float>(mode));
    const Color fc = RenderSettings::fogColor;
    glUniform3f(p.Uniform("uFogColor"), fc.r, fc.g, fc.b);
  }

  // Picks the lights that fit in the shader's arrays: the two strongest directional lights and the
  // four other lights nearest the eye. The choice is made per camera, not per object, so runs of
  // instances can share it.
  void SetLightUniforms(GlProgram& p, const std::vector<Light*>& lights) {
    p.Use();
    std::vector<const Light*> dirs, points;
    for (const Light* l : lights) {
      if (l->type == LightType::Directional) {
        dirs.push_back(l);
      } else {
        points.push_back(l);
      }
    }
    // Stable, so that lights of equal intensity keep their order in the world and do not swap
    // places between frames.
    std::stable_sort(dirs.begin(), dirs.end(),
                     [](const Light* a, const Light* b) { return a->intensity > b->intensity; });
    const Vector3 eye = view.eye;
    std::stable_sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
      return (a->transform()->position() - eye).sqrMagnitude() <
             (b->transform()->position() - eye).sqrMagnitude();
    });
    // Unused entries stay zero and the full arrays are uploaded; the count tells the shader how
    // many to use.
    float dirDir[6] = {}, dirCol[6] = {};
    const int nd = static_cast<int>(std::min<size_t>(2, dirs.size()));
    for (int i = 0; i < nd; ++i) {
      const Vector3 d = dirs[static_cast<size_t>(i)]->transform()->forward();
      const Color c = dirs[static_cast<size_t>(i)]->color;
      const float k = dirs[static_cast<size_t>(i)]->intensity;
      dirDir[i * 3] = d.x, dirDir[i * 3 + 1] = d.y, dirDir[i * 3 + 2] = d.z;
      // Intensity is folded into the colour, so the shader needs no separate value for it.
      dirCol[i * 3] = c.r * k, dirCol[i * 3 + 1] = c.g * k, dirCol[i * 3 + 2] = c.b * k;
    }
    float ptPos[16] = {}, ptCol[12] = {};
    const int np = static_cast<int>(std::min<size_t>(4, points.size()));
    for (int i = 0; i < np; ++i) {
      const Light* l = points[static_cast<size_t>(i)];
      const Vector3 pos = l->transform()->position();
      ptPos[i * 4] = pos.x, ptPos[i * 4 + 1] = pos.y, ptPos[i * 4 + 2] = pos.z;
      // A floor on the range keeps it from being zero.
      ptPos[i * 4 + 3] = std::max(0.01f, l->range);
      ptCol[i * 3] = l->color.r * l->intensity, ptCol[i * 3 + 1] = l->color.g * l->intensity;
      ptCol[i * 3 + 2] = l->color.b * l->intensity;
    }
    glUniform3fv(p.Uniform("uDirLightDir"), 2, dirDir);
    glUniform3fv(p.Uniform("uDirLightColor"), 2, dirCol);
    glUniform1i(p.Uniform("uDirCount"), nd);
    glUniform4fv(p.Uniform("uPointPosRange"), 4, ptPos);
    glUniform3fv(p.Uniform("uPointColor"), 4, ptCol);
    glUniform1i(p.Uniform("uPointCount"), np);
    const float k = RenderSettings::ambientIntensity;
    // Flat mode feeds the sky colour into all three bands, so the same shader formula gives an
    // even ambient light.
    const bool flat = RenderSettings::ambientMode == AmbientMode::Flat;
    const Color sky = RenderSettings::ambientSkyColor;
    const Color eq = flat ? sky : RenderSettings::ambientEquatorColor;
    const Color gr = flat ? sky : RenderSettings::ambientGroundColor;
    glUniform3f(p.Uniform("uAmbSky"), sky.r * k, sky.g * k, sky.b * k);
    glUniform3f(p.Uniform("uAmbEquator"), eq.r * k, eq.g * k, eq.b * k);
    glUniform3f(p.Uniform("uAmbGround"), gr.r * k, gr.g * k, gr.b * k);
  }

  // ---- meshes ----

  // Draws items that share mesh, submesh, material and winding as one instanced draw.
  void DrawMeshRun(const DrawItem* const* items, size_t count) {
    // The first item stands for the run in everything that is not per instance: mesh, submesh,
    // material, state and winding.
    const DrawItem& d = *items[0];
    Material* m = d.material;
    const Shader* sh = m->shader();
    // A texture name of 0 means untextured and selects the cheaper variant below.
    const GLuint tex = cache.GetAnyTexture(m->mainTexture());
    GlProgram& p =
        tex ? (d.mesh->flat ? meshFlat : meshSmooth) : (d.mesh->flat ? meshFlatPlain : meshSmoothPlain);
    p.Use();
    // A negative determinant means an odd number of mirrored axes: scale (-1, 1, 1) flips the
    // winding, (-1, -1, 1) does not.
    ApplyState(d.state, d.model.determinant() < 0.0f);
    meshInstances.resize(count);
    for (size_t i = 0; i < count; ++i) {
      GlResourceCache::MeshInstance& inst = meshInstances[i];
      const DrawItem& it = *items[i];
      std::memcpy(inst.model, it.model.m, sizeof(inst.model));
      const auto nm = NormalMatrix(it.model);
      // Spreads the 3x3 normal matrix over three columns of four floats, as the instance layout
      // has them; the fourth is padding.
      for (int c = 0; c < 3; ++c) {
        inst.normal[c * 4] = nm[static_cast<size_t>(c * 3)];
        inst.normal[c * 4 + 1] = nm[static_cast<size_t>(c * 3 + 1)];
        inst.normal[c * 4 + 2] = nm[static_cast<size_t>(c * 3 + 2)];
        inst.normal[c * 4 + 3] = 0.0f;
      }
      inst.tint[0] = it.tint.r, inst.tint[1] = it.tint.g, inst.tint[2] = it.tint.b, inst.tint[3] = it.tint.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, meshInstanceVbo);
    // Uploads the run's instances in place of the previous contents. Giving the buffer fresh
    // storage lets the driver keep the old data for draws still in flight.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(GlResourceCache::MeshInstance)),
                 meshInstances.data(), GL_STREAM_DRAW);
    const bool particleShader = sh->model() == ShaderModel::Particle;
    // Particle shaders keep their tint under another property name, with _Color as the fallback.
    const Color c =
        particleShader && m->HasProperty("_TintColor") ? m->GetColor("_TintColor") : m->GetColor("_Color");
    glUniform4f(p.Uniform("uColor"), c.r, c.g, c.b, c.a);
    const Color e = m->GetColor("_EmissionColor");
    glUniform3f(p.Uniform("uEmission"), e.r, e.g, e.b);
    if (tex) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex);
      const Vector2 sc = m->GetTextureScale("_MainTex"), o = m->GetTextureOffset("_MainTex");
      glUniform4f(p.Uniform("uUVST"), sc.x, sc.y, o.x, o.y);
    }
    glUniform1i(p.Uniform("uLit"), sh->model() == ShaderModel::Lit ? 1 : 0);
    glBindVertexArray(d.mesh->vao);
    // The pair holds the first index and the index count. The draw wants a byte offset: first
    // index 300 becomes 1200.
    const auto [first, indexCount] = d.mesh->submeshes[static_cast<size_t>(d.submesh)];
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
    ++stats->drawCalls;
    // 36 indices drawn for 10 instances count as 120 triangles.
    stats->triangles += indexCount / 3 * static_cast<int>(count);
  }

  // Whether two items can go into one instanced draw. Winding is compared because front-face order
  // is set once per draw.
  static bool SameRun(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.submesh == b.submesh && a.material == b.material &&
           (a.model.determinant() < 0.0f) == (b.model.determinant() < 0.0f);
  }

  // Draws in the given order, merging neighbours of one run.
  void DrawMeshesInOrder(const std::vector<const DrawItem*>& items) {
    size_t i = 0;
    while (i < items.size()) {
      // j ends one past the last neighbour that matches item i, so [i, j) is a run. For items A A
      // B A this makes three draws, keeping the order at the cost of the second A batch.
      size_t j = i + 1;
      while (j < items.size() && SameRun(*items[i], *items[j])) ++j;
      DrawMeshRun(&items[i], j - i);
      i = j;
    }
  }

  // Opaque meshes: grouped into runs, runs ordered by their nearest member (roughly front to
  // back, so hidden pixels are rarely shaded).
  void DrawOpaque(const std::vector<DrawItem>& sorted) {
    // What the members of a group have in common. The queue is part of it so that items of a later
    // queue are not pulled forward into an earlier group.
    struct Key {
      const GlResourceCache::MeshEntry* mesh;
      int submesh;
      const Material* material;
      bool mirrored;
      int queue;
      bool operator==(const Key& o) const {
        return mesh == o.mesh && submesh == o.submesh && material == o.material && mirrored == o.mirrored &&
               queue == o.queue;
      }
    };
    // Mixes the fields cheaply; collisions do no harm, as operator== decides.
    struct KeyHash {
      size_t operator()(const Key& k) const {
        return std::hash<const void*>()(k.mesh) ^ (std::hash<const void*>()(k.material) << 1) ^
               (static_cast<size_t>(k.submesh) << 7) ^ (k.mirrored ? 0x9e37u : 0u) ^
               (static_cast<size_t>(k.queue) << 11);
      }
    };
    std::unordered_map<Key, size_t, KeyHash> groupOf;
    std::vector<std::vector<const DrawItem*>> groups;
    for (const DrawItem& d : sorted) {
      const Key k{d.mesh, d.submesh, d.material, d.model.determinant() < 0.0f, d.state.queue};
      // The prospective index is the current group count, used if the key is new. As the input is
      // sorted, a group's place is set by its first and therefore nearest member within the queue.
      auto [it, added] = groupOf.try_emplace(k, groups.size());
      if (added) groups.emplace_back();
      groups[it->second].push_back(&d);
    }
    for (const auto& g : groups) DrawMeshRun(g.data(), g.size());
  }

  // Adds one item per non-empty submesh to the opaque or the transparent list, as the material's
  // blend flag says. With perSubmesh, submesh s uses material s; otherwise materialIndex serves
  // them all.
  void AddMeshItems(const Mesh* m, const Matrix4x4& model, const Renderer& r, int materialIndex,
                    bool perSubmesh, std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent) {
    if (!m) return;
    const GlResourceCache::MeshEntry* entry = cache.GetMesh(*m, meshInstanceVbo);
    if (!entry) return;
    const int count = r.materialCount();
    for (int s = 0; s < static_cast<int>(entry->submeshes.size()); ++s) {
      if (entry->submeshes[static_cast<size_t>(s)].second == 0) continue;
      // Surplus submeshes share the last material: three submeshes with two materials use 0, 1, 1.
      const int mi = perSubmesh ? std::min(s, std::max(0, count - 1)) : materialIndex;
      Material* mat = r.GetSharedMaterial(std::clamp(mi, 0, std::max(0, count - 1)));
      if (!mat) mat = &DefaultMaterial();
      DrawItem d;
      d.mesh = entry;
      d.submesh = s;
      d.material = mat;
      d.state = mat->renderState();
      d.model = model;
      // Measured to the model's origin, not to the centre of its bounds.
      d.distance = (model.GetPosition() - view.eye).magnitude();
      d.order = r.sortingOrder;
      (d.state.blend ? transparent : opaque).push_back(d);
    }
  }

  // ---- particles and shadows ----

  void DrawInstances(int mode, const Matrix4x4& model, const Color& tint, GLuint tex, bool additive) {
    // Uploads the shared instance array and draws one quad per entry. The caller must have filled
    // it and applied the blend and depth state; mode selects how the vertex shader orients the
    // quad.
    if (instances.empty()) return;
    particle.Use();
    glUniformMatrix4fv(particle.Uniform("uModel"), 1, GL_FALSE, model.m);
    glUniform1i(particle.Uniform("uMode"), mode);
    glUniform4f(particle.Uniform("uColor"), tint.r, tint.g, tint.b, tint.a);
    glUniform1i(particle.Uniform("uHasTex"), tex ? 1 : 0);
    glUniform1i(particle.Uniform("uAdditive"), additive ? 1 : 0);
    if (tex) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex);
    }
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)),
                 instances.data(), GL_STREAM_DRAW);
    // Four strip vertices make the two triangles counted per instance below.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances.size()));
    ++stats->drawCalls;
    stats->triangles += static_cast<int>(instances.size()) * 2;
  }

  // Draws a system either as instanced meshes or as quads. In local space the positions are
  // relative to the system, so its transform becomes the model matrix; otherwise they are in world
  // space already and the identity is used.
  void DrawParticleSystem(const ParticleSystem& ps) {
    const auto& list = ps.particles();
    if (list.empty()) return;
    Material* mat = ps.material();
    if (!mat) mat = &DefaultParticleMaterial();
    RenderState state = mat->renderState();
    const bool local = ps.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4 model = local ? ps.transform()->localToWorldMatrix() : Matrix4x4::identity();
    // Lower quality draws every n-th particle: a fraction of 0.25 gives a stride of 4, so 100
    // particles become 25. Systems of 8 or fewer are drawn in full.
    const float fraction = QualitySettings::particleFraction();
    const size_t stride =
        (fraction < 1.0f && list.size() > 8) ? static_cast<size_t>(std::lround(1.0f / fraction)) : 1;

    if (ps.renderMode == ParticleSystemRenderMode::Mesh) {
      const Mesh* m = ps.mesh();
      const GlResourceCache::MeshEntry* entry = m ? cache.GetMesh(*m, meshInstanceVbo) : nullptr;
      if (!entry || entry->submeshes.empty()) return;
      std::vector<DrawItem> items;
      items.reserve(list.size() / stride + 1);
      for (size_t i = 0; i < list.size(); i += stride) {
        const Particle& p = list[i];
        DrawItem d;
        // submesh keeps its default of 0, so the first submesh is what gets drawn for a particle.
        d.mesh = entry;
        d.material = mat;
        d.state = state;
        const float s = ps.ParticleSize(p);
        // Scale, then rotation about y, then position, and last the system's own transform.
        d.model = model * Matrix4x4::TRS(p.position, Quaternion::Euler(0.0f, p.rotation, 0.0f), {s, s, s});
        d.tint = ps.ParticleColor(p);
        items.push_back(d);
      }
      stats->particles += static_cast<int>(items.size());
      std::vector<const DrawItem*> order;
      // Pointers are taken once items has stopped growing, since growth could move the elements.
      for (const auto& d : items) order.push_back(&d);
      DrawMeshesInOrder(order);
      return;
    }

    instances.clear();
    for (size_t i = 0; i < list.size(); i += stride) {
      const Particle& p = list[i];
      const float size = ps.ParticleSize(p);
      const Color c = ps.ParticleColor(p);
      const float speed = p.velocity.magnitude();
      ParticleInstance inst{};
      inst.px = p.position.x, inst.py = p.position.y, inst.pz = p.position.z, inst.size = size;
      inst.r = c.r, inst.g = c.g, inst.b = c.b, inst.a = c.a;
      // Particles keep their rotation in degrees; the shader is given radians.
      inst.rotation = p.rotation * Mathf::Deg2Rad;
      // For stretched particles: size 0.2 with length scale 2, and speed 5 with velocity scale
      // 0.1, give 0.4 + 0.5 = 0.9.
      inst.length = size * ps.lengthScale + speed * ps.velocityScale;
      inst.vx = p.velocity.x, inst.vy = p.velocity.y, inst.vz = p.velocity.z;
      instances.push_back(inst);
    }
    stats->particles += static_cast<int>(instances.size());
    // Not mirrored: quads are built in the shader, so the model's winding plays no part.
    ApplyState(state, false);
    const Shader* sh = mat->shader();
    const Color tint = sh->model() == ShaderModel::Particle && mat->HasProperty("_TintColor")
                           ? mat->GetColor("_TintColor")
                           : mat->GetColor("_Color");
    // Numbers the shader goes by: 0 faces the camera, 1 is stretched, 2 lies flat, 3 stands
    // upright.
    int mode = 0;
    switch (ps.renderMode) {
      case ParticleSystemRenderMode::Stretch:
        mode = 1;
        break;
      case ParticleSystemRenderMode::HorizontalBillboard:
        mode = 2;
        break;
      case ParticleSystemRenderMode::VerticalBillboard:
        mode = 3;
        break;
      default:
        mode = 0;
        break;
    }
    DrawInstances(mode, model, tint, cache.GetAnyTexture(mat->mainTexture()), state.additive());
  }

  // Draws a soft-blended dark spot beneath each caster in one instanced draw, reusing the particle
  // program in its horizontal mode.
  void DrawBlobShadows(const std::vector<const Renderer*>& casters) {
    if (casters.empty()) return;
    instances.clear();
    for (const Renderer* r : casters) {
      const Bounds b = r->bounds();
      // Without a radius of its own, a caster gets 1.2 times its larger horizontal half-size:
      // extents of 0.5 give radius 0.6 and a quad 1.2 wide.
      const float radius =
          r->blobShadowRadius > 0.0f ? r->blobShadowRadius : std::max(b.extents.x, b.extents.z) * 1.2f;
      ParticleInstance inst{};
      // Laid slightly above the bottom of the bounds, so it does not coincide with the ground the
      // object stands on.
      inst.px = b.center.x, inst.py = b.min().y + 0.04f, inst.pz = b.center.z;
      inst.size = radius * 2.0f;
      // Colour stays at zero from the initialiser, so this is black at half strength.
      inst.a = 0.5f;
      instances.push_back(inst);
    }
    RenderState s;
    s.blend = true;
    s.src = BlendFactor::SrcAlpha;
    s.dst = BlendFactor::OneMinusSrcAlpha;
    s.zWrite = false;
    s.cull = CullMode::Off;
    ApplyState(s, false);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the quads towards the viewer in depth, which keeps them from
    // flickering against the ground. The offset is switched off again afterwards because
    // ApplyState does not touch it.
    glPolygonOffset(-2.0f, -2.0f);
    DrawInstances(2, Matrix4x4::identity(), Color::white(), 0, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // ---- coloured geometry ----

  void DrawColorVerts(GLenum primitive, const Matrix4x4& mvp) {
    // Draws what colorVerts holds; state must have been applied before. The array is left as it
    // is, so the next user clears it.
    if (colorVerts.empty()) return;
    color.Use();
    glUniformMatrix4fv(color.Uniform("uMVP"), 1, GL_FALSE, mvp.m);
    glBindVertexArray(colorVao);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colorVerts.size() * sizeof(ColorVertex)),
                 colorVerts.data(), GL_STREAM_DRAW);
    glDrawArrays(primitive, 0, static_cast<GLsizei>(colorVerts.size()));
    ++stats->drawCalls;
    if (primitive == GL_TRIANGLES) stats->triangles += static_cast<int>(colorVerts.size() / 3);
  }

  void PushColorVertex(const Vector3& p, const Color& c) {
    colorVerts.push_back({p.x, p.y, p.z, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
  }

  // Builds a ribbon of two triangles between neighbouring points, turned towards the eye, and
  // draws it in world space.
  void DrawTrail(const TrailRenderer& t) {
    std::vector<TrailRenderer::Point> pts(t.points().begin(), t.points().end());
    const float now = Time::time();
    // The recorded points end where the last one was dropped, so the object's present position is
    // added to join the ribbon to it.
    pts.push_back({t.transform()->position(), now});
    if (pts.size() < 2) return;
    Material* mat = t.sharedMaterial();
    RenderState s = mat ? mat->renderState() : DefaultParticleMaterial().renderState();
    // An opaque material is switched to alpha blending, as the trail's colour may fade with age.
    if (!s.blend) {
      s.blend = true;
      s.src = BlendFactor::SrcAlpha;
      s.dst = BlendFactor::OneMinusSrcAlpha;
      s.zWrite = false;
    }
    // The ribbon can show either side as it bends, so nothing is culled.
    s.cull = CullMode::Off;
    const Color tint = mat ? mat->GetColor("_Color") : Color::white();
    colorVerts.clear();
    auto sample = [&](size_t i, Vector3& left, Vector3& right, Color& col) {
      // 0 for a point made now, 1 for one as old as the trail's lifetime: 0.5 s of 2 s is 0.25,
      // and a width going from 1 to 0 then gives 0.75, halved to 0.375 on either side.
      const float age = t.time > 0.0f ? Mathf::Clamp01((now - pts[i].time) / t.time) : 0.0f;
      // Newest end has the start width and colour.
      const float w = Mathf::Lerp(t.startWidth, t.endWidth, age) * 0.5f;
      col = Mul(Color::LerpUnclamped(t.startColor, t.endColor, age), tint);
      // The direction at a point runs from its previous to its next neighbour; at the two ends the
      // point itself replaces the missing one.
      const Vector3 a = pts[i > 0 ? i - 1 : i].position, b = pts[i + 1 < pts.size() ? i + 1 : i].position;
      Vector3 side = Vector3::Cross(b - a, view.eye - pts[i].position);
      // Coincident points, or a trail pointing straight at the eye, give no usable cross product;
      // the camera's right axis is used then.
      side = side.sqrMagnitude() > 1e-12f ? side.normalized() : view.right;
      left = pts[i].position - side * w;
      right = pts[i].position + side * w;
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      Vector3 l0, r0, l1, r1;
      Color c0, c1;
      sample(i, l0, r0, c0);
      sample(i + 1, l1, r1, c1);
      PushColorVertex(l0, c0), PushColorVertex(r0, c0), PushColorVertex(r1, c1);
      PushColorVertex(l0, c0), PushColorVertex(r1, c1), PushColorVertex(l1, c1);
    }
    ApplyState(s, false);
    DrawColorVerts(GL_TRIANGLES, view.viewProj);
  }

  // Draws the batches that scripts queued during RunRenderObjects, in their order and with the
  // state stored in them.
  void DrawImmediate() {
    const Matrix4x4 ortho = Matrix4x4::Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
    for (const GL::Batch& b : GL::batches()) {
      colorVerts.clear();
      for (const auto& v : b.vertices) PushColorVertex(v.position, v.color);
      ApplyState(b.state, false);
      // Must follow ApplyState, which may have just enabled the depth test.
      if (b.ortho) glDisable(GL_DEPTH_TEST);
      // Ortho batches use coordinates from 0 to 1 across the viewport, independent of the camera;
      // others go through the camera's view.
      const Matrix4x4 mvp = (b.ortho ? ortho : view.viewProj) * b.model;
      DrawColorVerts(b.primitive == GL::LINES ? GL_LINES : GL_TRIANGLES, mvp);
    }
  }

  // ---- sky and post ----

  void DrawSky() {
    // Grid cells of the screen that see some sky: a software rasteriser pays for every covered
    // pixel, even those the depth test then rejects, so cells wholly below the horizon are left out.
    constexpr int kCols = 8, kRows = 24;
    // Turns screen points back into world space; used here to find view directions and handed to
    // the shader.
    const Matrix4x4 inv = view.viewProj.inverse();
    float above[kRows + 1][kCols + 1];
    for (int r = 0; r <= kRows; ++r) {
      for (int c = 0; c <= kCols; ++c) {
        const Vector3 far = inv.MultiplyPoint({-1.0f + 2.0f * c / kCols, -1.0f + 2.0f * r / kRows, 1.0f});
        // Height of the unit view direction through this grid corner: above 0 looks up, below 0
        // looks down.
        above[r][c] = (far - view.eye).normalized().y;
      }
    }
    skyGrid.clear();
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        // A small margin keeps the cell that holds the horizon line.
        if (std::max({above[r][c], above[r][c + 1], above[r + 1][c], above[r + 1][c + 1]}) < -0.02f) continue;
        const float x0 = -1.0f + 2.0f * c / kCols, x1 = -1.0f + 2.0f * (c + 1) / kCols;
        const float y0 = -1.0f + 2.0f * r / kRows, y1 = -1.0f + 2.0f * (r + 1) / kRows;
        // Two triangles per cell, six vertices of two floats.
        skyGrid.insert(skyGrid.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
      }
    }
    // A view wholly below the horizon keeps the horizon colour it was cleared to.
    if (skyGrid.empty()) return;
    sky.Use();
    glUniformMatrix4fv(sky.Uniform("uInvViewProj"), 1, GL_FALSE, inv.m);
    glUniform3f(sky.Uniform("uEye"), view.eye.x, view.eye.y, view.eye.z);
    const Color t = RenderSettings::skyTopColor, h = RenderSettings::skyHorizonColor;
    glUniform3f(sky.Uniform("uTop"), t.r, t.g, t.b);
    glUniform3f(sky.Uniform("uHorizon"), h.r, h.g, h.b);
    glUniform1f(sky.Uniform("uExponent"), std::max(0.01f, RenderSettings::skyGradientExponent));
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Drawn after the opaque meshes, so the depth test drops sky pixels that they cover. Depth
    // writes are off because the sky must not hide what is drawn later.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skyGrid.size() * sizeof(float)), skyGrid.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(skyGrid.size() / 2));
    ++stats->drawCalls;
  }

  // Runs a post pass over the viewport the caller has set, into the framebuffer the caller has
  // bound. Blending is off, so the result replaces what was there.
  void FullScreen(GlProgram& p, GLuint source) {
    p.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(fullVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats->drawCalls;
  }

  // One pass of up to one analog-TV and one white-balance effect (in the given order).
  void ApplyEffects(const AnalogTV* tv, const WhiteBalance* wb, bool wbFirst, GLuint source, int w, int h) {
    effects.Use();
    // These switches tell one shader which of the two effects to run and in what order; parameters
    // of an absent effect are left as they were.
    glUniform1i(effects.Uniform("uTv"), tv ? 1 : 0);
    glUniform1i(effects.Uniform("uWb"), wb ? 1 : 0);
    glUniform1i(effects.Uniform("uWbFirst"), wbFirst ? 1 : 0);
    if (tv) {
      // Time wraps at 100 seconds, so 130 becomes 30; a small number keeps its fraction precise in
      // a float.
      glUniform4f(effects.Uniform("uNoise"), tv->noiseIntensity, std::fmod(Time::unscaledTime(), 100.0f),
                  static_cast<float>(w), static_cast<float>(h));
      glUniform4f(effects.Uniform("uScanlines"), tv->scanlinesIntensity, tv->scanlinesCount,
                  tv->scanlinesOffset, tv->verticalScanlines ? 1.0f : 0.0f);
      glUniform4f(effects.Uniform("uDistort"), tv->distortion, tv->cubicDistortion, tv->scale,
                  tv->convertToGrayscale ? 1.0f : 0.0f);
    }
    if (wb) {
      glUniform3f(effects.Uniform("uWhite"), wb->white.r, wb->white.g, wb->white.b);
      glUniform1i(effects.Uniform("uComplex"), wb->mode == WhiteBalance::BalanceMode::Complex ? 1 : 0);
    }
    FullScreen(effects, source);
  }

  // The effects in component order, as passes: a TV effect next to a white balance share one.
  struct EffectPass {
    const AnalogTV* tv = nullptr;
    const WhiteBalance* wb = nullptr;
    bool wbFirst = false;
  };
  // Keeps the effects' order while joining neighbours of different kinds. TV, white balance, TV
  // gives two passes: the first pair together, then the second TV alone. Image effects of other
  // types are skipped.
  static std::vector<EffectPass> PlanPasses(const std::vector<const ImageEffect*>& list) {
    std::vector<EffectPass> passes;
    for (const ImageEffect* e : list) {
      const auto* tv = dynamic_cast<const AnalogTV*>(e);
      const auto* wb = dynamic_cast<const WhiteBalance*>(e);
      if (!tv && !wb) continue;
      if (!passes.empty()) {
        EffectPass& last = passes.back();
        if (tv && !last.tv && last.wb) {
          last.tv = tv;
          // The white balance was already in the pass, so it came earlier in the list and has to
          // run first.
          last.wbFirst = true;
          continue;
        }
        if (wb && !last.wb && last.tv) {
          last.wb = wb;
          last.wbFirst = false;
          continue;
        }
      }
      passes.push_back({tv, wb, false});
    }
    return passes;
  }

  // ---- one camera ----

  struct ScreenTarget {
    // 0 is the window's framebuffer; otherwise the reduced-size target.
    GLuint fbo = 0;
    int width = 0;
    int height = 0;
    // Factor from window pixels to pixels of this target; camera rectangles are multiplied by it.
    float scale = 1.0f;
    // Set by ClearScreenOnce, so that later cameras draw over the earlier ones instead of wiping
    // them.
    bool cleared = false;
  };

  // The screen starts black, unless the first camera drawing to it clears all of it anyway (a
  // full clear costs a software renderer real time).
  void ClearScreenOnce(ScreenTarget& screen, const Camera* first) {
    if (screen.cleared) return;
    // Marked even when the clear is left to the camera, which then does it itself in RenderCamera.
    screen.cleared = true;
    if (first) {
      const Rect r = first->rect;
      const bool full = r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= 1.0f && r.y + r.height >= 1.0f;
      const bool clears =
          first->clearFlags == CameraClearFlags::Skybox || first->clearFlags == CameraClearFlags::SolidColor;
      if (full && clears) return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask and the scissor rectangle, so leftovers from earlier draws
    // would otherwise spare part of the buffers.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Inside the frustum and within the layer's cull distance. The distance is to the nearest point
  // of the box, and squares are compared to save the root.
  static bool Sees(const Camera& cam, const Frustum& frustum, const Vector3& eye, int layer,
                   const Bounds& b) {
    return frustum.Visible(b) && b.SqrDistance(eye) <= Sq(cam.CullDistance(layer));
  }

  // True when a camera drawn later in the frame clears the colour of the same target over all of
  // this camera's viewport: nothing this one draws would be seen (a scope view drawn over the
  // weapon's view), so it is not drawn at all.
  static bool Overdrawn(const std::vector<Camera*>& sorted, size_t index) {
    const Camera& cam = *sorted[index];
    // A camera with its own texture is not covered by anything on the screen.
    if (cam.targetTexture()) return false;
    const Rect mine = cam.pixelRect();
    for (size_t j = index + 1; j < sorted.size(); ++j) {
      const Camera* later = Handle<Camera>(sorted[j]).Get();
      if (!later || later->targetTexture()) continue;
      if (later->clearFlags != CameraClearFlags::Skybox && later->clearFlags != CameraClearFlags::SolidColor)
        continue;
      const Rect r = later->pixelRect();
      if (r.width <= 0.0f || r.height <= 0.0f) continue;
      // One later camera must cover the whole rectangle by itself. Two that cover half each do not
      // count, and the camera is then drawn.
      if (r.xMin() <= mine.xMin() && r.yMin() <= mine.yMin() && r.xMax() >= mine.xMax() &&
          r.yMax() >= mine.yMax())
        return true;
    }
    return false;
  }

  // What an overdrawn camera would have drawn still counts as seen (Renderer::isVisible), as
  // it would had the camera drawn.
  void MarkSeen(const Camera& cam) {
    RenderWorld* world = RenderWorld::Existing();
    if (!world) return;
    // Applies the same layer and Sees tests as RenderCamera, so visibility does not depend on
    // whether a camera was skipped.
    const Frustum frustum(cam.viewProjectionMatrix());
    const Vector3 eye = cam.transform()->position();
    for (Renderer* r : world->renderers()) {
      const int layer = r->gameObject()->layer();
      if (cam.DrawsLayer(layer) && Sees(cam, frustum, eye, layer, r->bounds())) r->SetVisible(true);
    }
  }

  // Draws one camera into the screen or its render texture. drawsLines marks the camera that shows
  // script geometry; renderObjectsDone reports back that the scripts have run, so they run once a
  // frame.
  void RenderCamera(Camera& cam, ScreenTarget& screen, bool drawsLines, bool& renderObjectsDone) {
    RenderTexture* rt = cam.targetTexture();
    GLuint targetFbo = screen.fbo;
    float scale = screen.scale;
    // Passing the camera lets the black clear be skipped when the camera's own clear covers the
    // screen. Cameras with a render texture leave the screen untouched.
    if (!rt) ClearScreenOnce(screen, &cam);
    if (rt) {
      const GlResourceCache::Target* t = cache.GetRenderTexture(*rt);
      targetFbo = t->fbo;
      // The render scale concerns the screen; a render texture is drawn at its own size.
      scale = 1.0f;
    }
    const Rect px = cam.pixelRect();
    // At scale 0.5 a rectangle at x 100 with width 400 becomes x 50 with width 200.
    const int vx = static_cast<int>(std::lround(px.x * scale));
    const int vy = static_cast<int>(std::lround(px.y * scale));
    const int vw = static_cast<int>(std::lround(px.width * scale));
    const int vh = static_cast<int>(std::lround(px.height * scale));
    if (vw <= 0 || vh <= 0) return;
    ++stats->cameras;

    std::vector<const ImageEffect*> imageEffects;
    if (QualitySettings::imageEffectsEnabled()) {
      for (const ImageEffect* e : cam.gameObject()->GetComponents<ImageEffect>()) {
        if (e->isActiveAndEnabled()) imageEffects.push_back(e);
      }
    }
    GLuint drawFbo = targetFbo;
    int dx = vx, dy = vy;
    // A camera with effects draws its scene into a smaller picture that the effect pass (which
    // resamples anyway, for its distortion) stretches back: the pass costs a full-screen draw
    // of its own on a software renderer, and the noisy effects hide the softness.
    int sw = vw, sh = vh;
    if (!imageEffects.empty()) {
      sw = std::max(1, static_cast<int>(std::lround(vw * kEffectSceneScale)));
      sh = std::max(1, static_cast<int>(std::lround(vh * kEffectSceneScale)));
      const GlResourceCache::Target& s = cache.Scratch(kScratchScene, sw, sh, true);
      drawFbo = s.fbo;
      // The scratch picture holds this camera alone, so drawing starts at its corner; vx and vy
      // are needed again when the last effect pass writes to the real target.
      dx = dy = 0;
      if (cam.clearFlags == CameraClearFlags::Depth || cam.clearFlags == CameraClearFlags::Nothing) {
        // The effect works on what is already there too.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
        glBlitFramebuffer(vx, vy, vx + vw, vy + vh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(dx, dy, sw, sh);
    // The viewport does not limit glClear, but the scissor rectangle does. Without it a camera
    // that fills part of the screen would wipe the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(dx, dy, sw, sh);
    // An earlier draw may have left depth writes off, and then the depth clear would do nothing.
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
      case CameraClearFlags::Skybox: {
        const Color h = RenderSettings::skyHorizonColor;
        // The horizon colour fills the pixels that DrawSky leaves out below the horizon.
        glClearColor(h.r, h.g, h.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case CameraClearFlags::SolidColor: {
        const Color b = cam.backgroundColor;
        glClearColor(b.r, b.g, b.b, b.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    // Equal depth passes, so geometry drawn again at the same depth is not rejected.
    glDepthFunc(GL_LEQUAL);

    // View.
    view.camera = &cam;
    // From here on the draw helpers read the camera through view, so it is filled before the
    // uniforms are set and before anything is drawn.
    view.viewProj = cam.viewProjectionMatrix();
    const Transform* ct = cam.transform();
    view.eye = ct->position();
    view.right = ct->right();
    view.up = ct->up();
    view.forward = ct->forward();
    view.frustum = Frustum(view.viewProj);
    // Not null here: the cameras OnRender passes in come from this world.
    RenderWorld* world = RenderWorld::Existing();
    const std::vector<Light*> lights = world->lights();
    // Uniforms belong to a program, so the four mesh variants each need the camera, fog and
    // lights; which of them a run uses depends on its texture and mesh.
    for (GlProgram* p : {&meshSmooth, &meshFlat, &meshSmoothPlain, &meshFlatPlain}) {
      SetSceneUniforms(*p);
      glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, view.viewProj.m);
      SetLightUniforms(*p, lights);
    }
    SetSceneUniforms(particle);
    glUniformMatrix4fv(particle.Uniform("uViewProj"), 1, GL_FALSE, view.viewProj.m);
    glUniform3f(particle.Uniform("uCamRight"), view.right.x, view.right.y, view.right.z);
    glUniform3f(particle.Uniform("uCamUp"), view.up.x, view.up.y, view.up.z);
    glUniform3f(particle.Uniform("uCamPosV"), view.eye.x, view.eye.y, view.eye.z);

    // What this camera sees.
    std::vector<DrawItem> opaque, transparent;
    std::vector<const Renderer*> shadowCasters;
    for (Renderer* r : world->renderers()) {
      const int layer = r->gameObject()->layer();
      if (!cam.DrawsLayer(layer)) continue;
      const Bounds b = r->bounds();
      if (!Sees(cam, view.frustum, view.eye, layer, b)) {
        ++stats->renderersCulled;
        continue;
      }
      // Set to true and not cleared here: OnRender resets the flags once a frame, so a renderer
      // counts as seen if one camera sees it.
      r->SetVisible(true);
      ++stats->renderersDrawn;
      if (r->castBlobShadow) shadowCasters.push_back(r);
      if (const auto* mr = dynamic_cast<const MeshRenderer*>(r)) {
        // A plain mesh renderer has a material per submesh, while a posed one names one material
        // for each of its parts.
        AddMeshItems(mr->mesh(), mr->transform()->localToWorldMatrix(), *r, 0, true, opaque, transparent);
      } else if (const auto* pr = dynamic_cast<const PosedMeshRenderer*>(r)) {
        for (int i = 0; i < pr->partCount(); ++i) {
          if (!pr->partVisible(i)) continue;
          AddMeshItems(pr->partMesh(i), pr->PartWorldMatrix(i), *r, pr->partMaterial(i), false, opaque,
                       transparent);
        }
      } else if (const auto* tr = dynamic_cast<const TrailRenderer*>(r)) {
        // Depth and blend settings are left at their defaults, as DrawTrail derives its own; the
        // item needs its queue, order and distance for sorting.
        DrawItem d;
        d.kind = 2;
        d.trail = tr;
        d.distance = (b.center - view.eye).magnitude();
        d.state.queue = r->sharedMaterial() ? r->sharedMaterial()->renderQueue() : RenderQueue::Transparent;
        d.order = r->sortingOrder;
        transparent.push_back(d);
      }
    }
    for (ParticleSystem* ps : world->particleSystems()) {
      const int layer = ps->gameObject()->layer();
      // Systems without live particles are skipped before their bounds are asked for.
      if (ps->particleCount() == 0 || !cam.DrawsLayer(layer)) continue;
      const Bounds b = ps->bounds();
      if (!view.frustum.Visible(b) || b.SqrDistance(view.eye) > Sq(cam.CullDistance(layer))) continue;
      DrawItem d;
      d.kind = 1;
      d.particles = ps;
      d.distance = (b.center - view.eye).magnitude();
      d.state.queue = ps->material() ? ps->material()->renderQueue() : RenderQueue::Transparent;
      transparent.push_back(d);
    }
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.state.queue != b.state.queue) return a.state.queue < b.state.queue;
      return a.distance < b.distance;  // front to back: hidden pixels are not shaded
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.state.queue != b.state.queue) return a.state.queue < b.state.queue;
      if (a.order != b.order) return a.order < b.order;
      return a.distance > b.distance;  // back to front
    });

    DrawOpaque(opaque);
    // After the opaque meshes, so pixels they cover cost no sky shading, and before blended items,
    // which need the sky behind them.
    if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky();
    DrawBlobShadows(shadowCasters);
    // Transparent meshes keep their back-to-front order; neighbours of one run still merge.
    std::vector<const DrawItem*> run;
    // Meshes are collected until something else comes up. They must be drawn before that particle
    // system or trail, or the back-to-front order would break. The pointers stay valid because
    // transparent no longer changes.
    auto flushRun = [&] {
      if (!run.empty()) DrawMeshesInOrder(run);
      run.clear();
    };
    for (const DrawItem& d : transparent) {
      if (d.kind == 0) {
        run.push_back(&d);
        continue;
      }
      flushRun();
      if (d.kind == 1) {
        DrawParticleSystem(*d.particles);
      } else {
        DrawTrail(*d.trail);
      }
    }
    flushRun();
    if (drawsLines && !renderObjectsDone) {
      // Runs the scripts' render callbacks while this view is set up; the batches they leave are
      // drawn by DrawImmediate below.
      world->RunRenderObjects();
      renderObjectsDone = true;
      // Scripts may have changed GL state through their own calls; the view is ours again.
      glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
      glViewport(dx, dy, sw, sh);
      glScissor(dx, dy, sw, sh);
      DrawImmediate();
    }

    if (!imageEffects.empty()) {
      const std::vector<EffectPass> passes = PlanPasses(imageEffects);
      // Asks for the scene target again with the size used above, so its colour texture is the
      // picture just drawn.
      GLuint source = cache.Scratch(kScratchScene, sw, sh, true).color;
      for (size_t i = 0; i < passes.size(); ++i) {
        const bool last = i + 1 == passes.size();
        // Pass 0 reads the scene and writes A, pass 1 reads A and writes B, pass 2 reads B and
        // writes A. The last pass writes to the camera's target instead.
        const int slot = i % 2 == 0 ? kScratchPingA : kScratchPingB;
        if (last) {
          glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
          glViewport(vx, vy, vw, vh);
          glScissor(vx, vy, vw, vh);
        } else {
          const GlResourceCache::Target& t = cache.Scratch(slot, vw, vh, false);
          glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
          glViewport(0, 0, vw, vh);
          glScissor(0, 0, vw, vh);
        }
        // Intermediate pictures have the full viewport size; the reduced scene is enlarged as the
        // first pass samples it.
        ApplyEffects(passes[i].tv, passes[i].wb, passes[i].wbFirst, source, vw, vh);
        if (!last) source = cache.Scratch(slot, vw, vh, false).color;
      }
    }
    // Blits and clears obey the scissor test as well, so it must not stay on for the next camera
    // or the copy to the window.
    glDisable(GL_SCISSOR_TEST);

    if (rt) {
      rt->MarkRendered(Time::frameCount());
      // glReadPixels waits for the GPU to finish, so this is done just for textures that ask for
      // it. The rows arrive bottom first.
      if (rt->readbackEnabled) {
        const GlResourceCache::Target* t = cache.GetRenderTexture(*rt);
        std::vector<Color32> pixels(static_cast<size_t>(t->width) * static_cast<size_t>(t->height));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        rt->SetReadback(std::move(pixels));
      }
    }
  }

  // ---- interface ----

  void DrawUi(const UiDrawList& list, int width, int height) {
    // Draws the quads in list order on top of the finished frame, straight to the window at full
    // size, so a reduced render scale does not blur the interface.
    if (list.empty()) return;
    stats->uiQuads = static_cast<int>(list.size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui.Use();
    glUniform2f(ui.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));

    const size_t n = list.size();
    // The index pattern is the same for any quads, so the buffer is rebuilt just when it is too
    // small. At least doubling it keeps that rare: from 100, a need for 120 makes it 200.
    if (uiIndexQuads < n) {
      uiIndexQuads = std::max(n, uiIndexQuads * 2);
      std::vector<uint32_t> idx;
      idx.reserve(uiIndexQuads * 6);
      for (uint32_t q = 0; q < uiIndexQuads; ++q) {
        const uint32_t b = q * 4;
        // Quad 0 uses 0 1 2 and 0 2 3, quad 1 uses 4 5 6 and 4 6 7; corners must therefore go
        // round the quad in order.
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
      }
      // Binding an index buffer changes the bound vertex array, so the interface's own must be
      // bound first.
      glBindVertexArray(uiVao);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                   idx.data(), GL_STATIC_DRAW);
    }
    uiVerts.clear();
    uiVerts.reserve(n * 4);
    for (const UiQuad& q : list.quads()) {
      const uint8_t r = Byte(q.color.r), g = Byte(q.color.g), b = Byte(q.color.b), a = Byte(q.color.a);
      for (int i = 0; i < 4; ++i)
        uiVerts.push_back({q.corners[i].x, q.corners[i].y, q.uvs[i].x, q.uvs[i].y, r, g, b, a});
    }
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts.size() * sizeof(UiVertex)), uiVerts.data(),
                 GL_STREAM_DRAW);

    // What has to be equal for neighbouring quads to share a draw call.
    struct Key {
      GLuint tex = 0;
      int mode = 0;
      bool nearest = false;
      bool ownSampling = false;
      bool clip = false;
      Rect clipRect;
      bool operator==(const Key& o) const {
        return tex == o.tex && mode == o.mode && nearest == o.nearest && ownSampling == o.ownSampling &&
               clip == o.clip &&
               (!clip || (clipRect.x == o.clipRect.x && clipRect.y == o.clipRect.y &&
                          clipRect.width == o.clipRect.width && clipRect.height == o.clipRect.height));
      }
    };
    // Resolves a quad's texture through the cache and works out its batch key. A missing texture
    // gives 0, so the quad is drawn in plain colour.
    auto keyOf = [&](const UiQuad& q) {
      Key k;
      const UiTexture& t = q.texture;
      switch (t.kind) {
        case UiTexture::Kind::None:
          break;
        case UiTexture::Kind::Texture2D:
          k.tex = t.texture2D ? cache.GetTexture(*t.texture2D) : 0;
          break;
        case UiTexture::Kind::RenderTexture:
          if (t.renderTexture) {
            const GlResourceCache::Target* rt = cache.GetRenderTexture(*t.renderTexture);
            k.tex = rt ? rt->color : 0;
          }
          break;
        case UiTexture::Kind::Image:
          k.tex = cache.GetImage(t.image);
          break;
      }
      // 0 plain colour, 1 full texture, 2 a texture that supplies alpha alone, such as a coverage
      // mask.
      k.mode = k.tex == 0 ? 0 : (t.alphaOnly ? 2 : 1);
      k.nearest = t.pointFilter || (t.kind == UiTexture::Kind::Texture2D && t.texture2D &&
                                    t.texture2D->filterMode == FilterMode::Point);
      // A Texture2D samples with its own filter and wrap settings; other images clamp.
      k.ownSampling = t.kind == UiTexture::Kind::Texture2D && !t.pointFilter;
      k.clip = q.clip;
      k.clipRect = q.clipRect;
      return k;
    };
    // First quad not yet drawn; flush(end) draws [start, end) with the current key and moves start
    // on.
    size_t start = 0;
    Key current = keyOf(list.quads()[0]);
    auto flush = [&](size_t end) {
      if (end <= start) return;
      if (current.clip) {
        glEnable(GL_SCISSOR_TEST);
        // Rounded outwards so that partly covered pixels stay: 10.3 to 20.6 becomes 10 to 21.
        // Sizes are held at 0 or more because glScissor rejects negative ones.
        const int x0 = static_cast<int>(std::floor(current.clipRect.xMin()));
        const int y0 = static_cast<int>(std::floor(current.clipRect.yMin()));
        const int x1 = static_cast<int>(std::ceil(current.clipRect.xMax()));
        const int y1 = static_cast<int>(std::ceil(current.clipRect.yMax()));
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glUniform1i(ui.Uniform("uMode"), current.mode);
      if (current.tex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, current.tex);
        // Sampler 0 hands filtering and wrapping back to the texture's own settings.
        glBindSampler(0, current.ownSampling ? 0 : (current.nearest ? samplerNearest : samplerLinear));
      }
      glBindVertexArray(uiVao);
      // A byte offset into the indices: quad 10 starts at 10 * 6 * 4 = 240.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(start * 6 * sizeof(uint32_t)));
      ++stats->drawCalls;
      start = end;
    };
    for (size_t i = 1; i < n; ++i) {
      Key k = keyOf(list.quads()[i]);
      if (!(k == current)) {
        // Quads up to i belong to the old key, so they are drawn before it is replaced. Only
        // neighbours merge, as reordering would change which quad lies on top.
        flush(i);
        current = k;
      }
    }
    // Draws the last batch, which no change of key has ended.
    flush(n);
    // A sampler left bound to unit 0 would override the settings of textures used by the next
    // frame's meshes.
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
  }
};

// Needs a current OpenGL context. Returns null with a reason if there is none, its version is too
// low, or a program fails to build.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error, bool gles) {
  if (!glGetString(GL_VERSION)) {
    if (error) *error = "no current OpenGL context";
    return nullptr;
  }
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // 3.3 compares as 33 and ES 3.0 as 30.
  if (major * 10 + minor < (gles ? 30 : 33)) {
    if (error)
      *error =
          fmt::format("OpenGL {} is needed, the context has {}.{}", gles ? "ES 3.0" : "3.3", major, minor);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  if (!impl->Init(error, gles)) return nullptr;
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

// Impl counts through a pointer to stats_. OnRender resets that object in place, so the pointer
// stays good for the renderer's life.
GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->stats = &stats_; }

GlRenderer::~GlRenderer() = default;

// Sizes are held at 1 or more, which also tells drawableWidth and drawableHeight that a size has
// been given; until then they use the Screen size.
void GlRenderer::SetDrawableSize(int width, int height) {
  impl_->drawW = std::max(1, width);
  impl_->drawH = std::max(1, height);
}

int GlRenderer::drawableWidth() const { return impl_->drawW > 0 ? impl_->drawW : Screen::width(); }
int GlRenderer::drawableHeight() const { return impl_->drawH > 0 ? impl_->drawH : Screen::height(); }

std::string GlRenderer::rendererName() const {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return fmt::format("{} ({})", r ? r : "?", v ? v : "?");
}

// Draws one whole frame: cameras, the copy of a reduced picture, the interface, captures and cache
// upkeep, in that order.
void GlRenderer::OnRender() {
  Impl& g = *impl_;
  stats_ = Stats{};
  ++g.frame;
  // Tells the cache which frame it is before resources are looked up; Sweep is later given the
  // same counter.
  g.cache.SetFrame(g.frame);
  const int width = drawableWidth();
  const int height = drawableHeight();
  // Never add subsystems from inside the engine's render loop; the backend made these.
  RenderWorld* world = RenderWorld::Existing();
  if (world) {
    // Cleared before the cameras run, which then set the flag on what they see.
    for (Renderer* r : world->renderers()) r->SetVisible(false);
  }

  Impl::ScreenTarget screen;
  screen.scale = QualitySettings::renderScale();
  // A scale of 0.5 turns 1920x1080 into 960x540, drawn to a scratch target. A scale of 1 or more
  // draws to the window directly at its own size.
  if (screen.scale < 1.0f) {
    screen.width = std::max(1, static_cast<int>(std::lround(width * screen.scale)));
    screen.height = std::max(1, static_cast<int>(std::lround(height * screen.scale)));
    screen.fbo = g.cache.Scratch(kScratchScaled, screen.width, screen.height, true).fbo;
  } else {
    screen.scale = 1.0f;
    screen.width = width;
    screen.height = height;
  }
  std::vector<Camera*> cameras = world ? world->cameras() : std::vector<Camera*>{};
  // Lower depth first, so higher ones draw over them. Stable sorting keeps the world's order among
  // equals, and Overdrawn relies on this being the drawing order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Lines go into the main view: the main camera when it draws to the screen, else the last
  // camera that does.
  Camera* lineCamera = Camera::main();
  if (lineCamera && lineCamera->targetTexture()) lineCamera = nullptr;
  if (!lineCamera) {
    for (Camera* c : cameras) {
      if (!c->targetTexture()) lineCamera = c;
    }
  }
  bool renderObjectsDone = false;
  for (size_t i = 0; i < cameras.size(); ++i) {
    Camera* c = Handle<Camera>(cameras[i]).Get();
    if (!c) continue;
    if (Impl::Overdrawn(cameras, i)) {
      g.MarkSeen(*c);
      ++stats_.camerasOverdrawn;
      continue;
    }
    g.RenderCamera(*c, screen, c == lineCamera, renderObjectsDone);
  }
  // OnRenderObject runs every rendered frame, even when no camera shows its lines.
  if (!renderObjectsDone && world) world->RunRenderObjects();
  // Covers frames in which no camera drew to the screen; otherwise it returns at once.
  g.ClearScreenOnce(screen, nullptr);

  if (screen.fbo != 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Nearest: the reduced mode exists to save time, and a filtered upscale costs a full pass.
    glBlitFramebuffer(0, 0, screen.width, screen.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  if (UiOverlay* overlay = Engine::Current().GetSubsystem<UiOverlay>()) {
    // After the upscale, which would overwrite it.
    g.DrawUi(overlay->Build(width, height), width, height);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);

  if (!captures_.empty()) {
    // Moved out before the callbacks run, so one that asks for another capture queues it for the
    // next frame instead of growing the list being walked. The pictures include the interface.
    auto pending = std::move(captures_);
    captures_.clear();
    for (auto& done : pending) done(ReadScreen());
  }
  // Cache cleanup is spread out to one frame in 120.
  if (g.frame % 120 == 0) g.cache.Sweep(g.frame);
  // Reading the error clears it, so errors of one frame are not reported again in the next.
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR && g.glErrorsLogged < 5) {
    ++g.glErrorsLogged;
    Log::Error("GL error 0x{:x} in frame {}", err, Time::frameCount());
  }
}

// Reads the window back at the drawable size and blocks until the GPU is done. OnRender calls it
// after the interface is drawn.
FrameCapture GlRenderer::ReadScreen() const {
  FrameCapture c;
  c.width = drawableWidth();
  c.height = drawableHeight();
  std::vector<uint8_t> raw(static_cast<size_t>(c.width) * static_cast<size_t>(c.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  c.rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(c.width) * 4;
  // OpenGL delivers the bottom row first and a capture keeps the top row first: with a height of
  // 3, rows 0, 1, 2 come from 2, 1, 0.
  for (int y = 0; y < c.height; ++y) {
    std::memcpy(&c.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(c.height - 1 - y) * row],
                row);
  }
  return c;
}

// Queues a callback; OnRender calls it with the picture at the end of the next frame drawn.
void GlRenderer::RequestCapture(std::function<void(FrameCapture&&)> done) {
  captures_.push_back(std::move(done));
}

// Checks that the pixel data matches the stated size, since the row copies below trust it, then
// flips, encodes and writes. False comes with a reason for the step that failed.
bool GlRenderer::WritePng(const FrameCapture& capture, const std::string& path, std::string* error) {
  if (capture.width <= 0 || capture.height <= 0 ||
      capture.rgba.size() != static_cast<size_t>(capture.width) * capture.height * 4) {
    if (error) *error = "empty capture";
    return false;
  }
  // Texture2D keeps rows bottom first.
  Texture2D tex(capture.width, capture.height);
  std::string bottomUp(capture.rgba.size(), '\0');
  const size_t row = static_cast<size_t>(capture.width) * 4;
  for (int y = 0; y < capture.height; ++y) {
    std::memcpy(&bottomUp[static_cast<size_t>(y) * row],
                &capture.rgba[static_cast<size_t>(capture.height - 1 - y) * row], row);
  }
  if (!tex.LoadRawTextureData(bottomUp)) {
    if (error) *error = "could not take the pixels";
    return false;
  }
  const std::string png = tex.EncodeToPNG();
  if (png.empty()) {
    if (error) *error = "PNG encoding failed";
    return false;
  }
  // The file is written atomically, so a failed write does not leave half a picture under the
  // name.
  const Status s = Files::WriteAtomic(path, png);
  if (!s.ok()) {
    if (error) *error = s.error();
    return false;
  }
  return true;
}

}  // namespace engine
