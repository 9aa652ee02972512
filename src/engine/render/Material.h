#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture2D;
class RenderTexture;

// Blend factors with the engine's numbering ("_SrcBlend" 5 is SrcAlpha, 10 OneMinusSrcAlpha).
enum class BlendFactor {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};
enum class CullMode { Off = 0, Front = 1, Back = 2 };

enum class HideFlags { None = 0, HideInHierarchy = 1, DontSave = 52, HideAndDontSave = 61 };

// Fixed-function state the renderer sets for a material.
struct RenderState final {
  bool blend = false;
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::Zero;
  bool zWrite = true;
  bool zTest = true;
  CullMode cull = CullMode::Back;
  int queue = RenderQueue::Geometry;
  [[nodiscard]] bool additive() const { return blend && dst == BlendFactor::One; }
};

// A shader and property values by name ("_Color", "_MainTex", "_SrcBlend", ...). Materials are
// assets: components name them by Handle and keep shared ones alive (see AssetOwner). The copy
// constructor is the engine's `new Material(other)`.
//
// Properties the renderer reads: "_Color" (or "_TintColor"), "_MainTex" (or "_Albedo"),
// "_SrcBlend", "_DstBlend", "_ZWrite", "_Cull", "_ZTest" (0 or 8: no depth test),
// "_EmissionColor". Meshes are lit with their normals (flat meshes look faceted).
class Material final : public Object, public std::enable_shared_from_this<Material> {
 public:
  // A null shader falls back to "Standard" (logged).
  explicit Material(Shader* shader);
  explicit Material(std::string_view shaderName);
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  [[nodiscard]] static std::shared_ptr<Material> Create(Shader* shader) {
    return std::make_shared<Material>(shader);
  }
  [[nodiscard]] static std::shared_ptr<Material> Create(std::string_view shaderName) {
    return std::make_shared<Material>(shaderName);
  }
  [[nodiscard]] static std::shared_ptr<Material> Create(const Material& other) {
    return std::make_shared<Material>(other);
  }

  [[nodiscard]] Shader* shader() const { return shader_; }
  void SetShader(Shader* shader);

  void SetColor(std::string_view name, const Color& value);
  // Unset colours read as white for "_Color" and "_TintColor", clear black otherwise.
  [[nodiscard]] Color GetColor(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  [[nodiscard]] int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetVector(std::string_view name, const Vector4& value);
  [[nodiscard]] Vector4 GetVector(std::string_view name) const;
  // A Texture2D or RenderTexture (anything else is refused and logged); null clears the slot.
  // The raw-pointer form only references the texture; the shared form also keeps it alive.
  void SetTexture(std::string_view name, Object* texture);
  void SetTexture(std::string_view name, std::shared_ptr<Object> texture);
  [[nodiscard]] Object* GetTexture(std::string_view name) const;
  [[nodiscard]] bool HasProperty(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);
  void SetTextureOffset(std::string_view name, Vector2 offset);
  [[nodiscard]] Vector2 GetTextureScale(std::string_view name) const;
  [[nodiscard]] Vector2 GetTextureOffset(std::string_view name) const;

  [[nodiscard]] Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& value) { SetColor("_Color", value); }
  // "_MainTex", or "_Albedo" when only that is set.
  [[nodiscard]] Object* mainTexture() const;
  void SetMainTexture(Object* texture) { SetTexture("_MainTex", texture); }
  void SetMainTexture(std::shared_ptr<Object> texture) { SetTexture("_MainTex", std::move(texture)); }

  // -1 uses the shader's queue.
  [[nodiscard]] int renderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  void EnableKeyword(std::string_view keyword) { keywords_.insert(std::string(keyword)); }
  void DisableKeyword(std::string_view keyword);
  [[nodiscard]] bool IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.count(keyword) != 0;
  }

  // Makes this material the one the immediate-mode GL calls draw with until the next SetPass.
  bool SetPass(int pass);

  [[nodiscard]] RenderState renderState() const;

  HideFlags hideFlags = HideFlags::None;

 private:
  struct TextureSlot {
    HandleBase handle;
    std::shared_ptr<Object> keep;
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};
  };

  Shader* shader_ = nullptr;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
  std::set<std::string, std::less<>> keywords_;
  int renderQueue_ = -1;
};

}  // namespace engine
