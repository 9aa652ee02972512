#pragma once
#include <string>
#include <string_view>

namespace engine {

// How the renderer draws a material of this shader.
enum class ShaderModel {
  Lit,       // directional and point lights, hemisphere ambient, fog
  Unlit,     // colour × vertex colour × texture, fog
  Particle,  // camera-facing billboards (also used for particle meshes)
  Line,      // immediate lines and triangles, vertex colour, no fog
};

// Blending the shader starts with; a material can override it with "_SrcBlend"/"_DstBlend".
enum class ShaderBlend { Opaque, AlphaBlend, Additive };

// Engine-wide render queue values.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// A named shader. The renderer knows a fixed set of them by name (the ones game content asks
// for); content may define more names that map to one of the models. Shaders live for the run.
class Shader final {
 public:
  Shader(std::string name, ShaderModel model, ShaderBlend blend, int renderQueue);

  // The shader of this name, or null when there is none (as the engine's Find does).
  [[nodiscard]] static Shader* Find(std::string_view name);
  // Defines (or redefines) a shader name.
  static Shader* Define(std::string_view name, ShaderModel model, ShaderBlend blend, int renderQueue);

  // Global keywords ("INSTANCING_ON"); shaders here do not vary by them, but game code reads
  // back what it set.
  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  [[nodiscard]] static bool IsKeywordEnabled(std::string_view keyword);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] ShaderModel model() const { return model_; }
  [[nodiscard]] ShaderBlend blend() const { return blend_; }
  [[nodiscard]] int renderQueue() const { return renderQueue_; }

 private:
  std::string name_;
  ShaderModel model_;
  ShaderBlend blend_;
  int renderQueue_;
};

}  // namespace engine
