/*
 * Holds a shader with named property values and turns them into the fixed-function state for
 * drawing. Each kind of value has its own map, so one name may exist as a colour and as a float at
 * once. Setters create entries on first use, and getters return a default for a missing name
 * without storing it. renderState() starts from the shader's defaults and lets certain floats
 * override them, while SetPass hands the material to GL for immediate-mode drawing.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/GL.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// renderQueue() and renderState() use shader_ without a null check, so the constructors and
// SetShader replace a null shader here or by the same lookup.
Shader* OrStandard(Shader* shader) {
  if (shader) return shader;
  Log::Warn("Material: no shader given; using Standard");
  return Shader::Find("Standard");
}

}  // namespace

Material::Material(Shader* shader) : Object("New Material"), shader_(OrStandard(shader)) {}

Material::Material(std::string_view shaderName) : Object("New Material") {
  shader_ = Shader::Find(shaderName);
  if (!shader_) {
    Log::Warn("Material: shader '{}' not found; using Standard", shaderName);
    shader_ = Shader::Find("Standard");
  }
}

// Texture slots are copied with their shared pointers, so the copy also keeps those textures
// alive. The enable_shared_from_this base starts fresh, since the copy is not yet owned by any
// shared_ptr.
Material::Material(const Material& other)
    : Object(other.name()),
      std::enable_shared_from_this<Material>(),
      hideFlags(other.hideFlags),
      shader_(other.shader_),
      colors_(other.colors_),
      floats_(other.floats_),
      vectors_(other.vectors_),
      textures_(other.textures_),
      keywords_(other.keywords_),
      renderQueue_(other.renderQueue_) {}

void Material::SetShader(Shader* shader) { shader_ = OrStandard(shader); }

// The maps compare with std::less<>, so find works on the string_view and a std::string is built
// just for a new name.
void Material::SetColor(std::string_view name, const Color& value) {
  auto it = colors_.find(name);
  if (it == colors_.end()) {
    colors_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

Color Material::GetColor(std::string_view name) const {
  if (auto it = colors_.find(name); it != colors_.end()) return it->second;
  if (name == "_Color" || name == "_TintColor") return Color::white();
  return Color::clear();
}

void Material::SetFloat(std::string_view name, float value) {
  auto it = floats_.find(name);
  if (it == floats_.end()) {
    floats_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

// An unset float and a stored 0 read the same here; renderState() searches the map itself to tell
// them apart.
float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetVector(std::string_view name, const Vector4& value) {
  auto it = vectors_.find(name);
  if (it == vectors_.end()) {
    vectors_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

Vector4 Material::GetVector(std::string_view name) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? Vector4() : it->second;
}

// A refused object leaves the slot's earlier texture in place. Null passes the check and empties
// the handle, while scale and offset survive.
void Material::SetTexture(std::string_view name, Object* texture) {
  if (texture && !dynamic_cast<Texture2D*>(texture) && !dynamic_cast<RenderTexture*>(texture)) {
    Log::Error("Material.SetTexture: '{}' is not a texture", texture->name());
    return;
  }
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  it->second.handle = HandleBase(texture);
  // Drops ownership left by an earlier shared texture, which the slot no longer refers to.
  it->second.keep.reset();
}

// The raw-pointer form must run first because it resets keep. Comparing the handle afterwards
// shows whether the texture was accepted; if it was refused, the earlier texture keeps its owner.
void Material::SetTexture(std::string_view name, std::shared_ptr<Object> texture) {
  SetTexture(name, texture.get());
  if (auto it = textures_.find(name);
      it != textures_.end() && it->second.handle.GetObject() == texture.get()) {
    it->second.keep = std::move(texture);
  }
}

Object* Material::GetTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.handle.GetObject();
}

// A texture slot counts even when it holds no texture, for instance after SetTextureScale alone.
bool Material::HasProperty(std::string_view name) const {
  return colors_.count(name) || floats_.count(name) || vectors_.count(name) || textures_.count(name) ||
         name == "_Color" || name == "_MainTex";
}

// Creates an empty slot if needed, so scale may be set before or after the texture.
void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  it->second.scale = scale;
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  it->second.offset = offset;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? Vector2(1.0f, 1.0f) : it->second.scale;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? Vector2() : it->second.offset;
}

Object* Material::mainTexture() const {
  if (Object* t = GetTexture("_MainTex")) return t;
  return GetTexture("_Albedo");
}

int Material::renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }

// Erases by iterator because std::set::erase accepts no string_view key before C++23.
void Material::DisableKeyword(std::string_view keyword) {
  if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}

// Pass 0 is the one pass there is; for another number GL's current material stays unchanged.
bool Material::SetPass(int pass) {
  if (pass != 0) return false;
  GL::SetMaterial(this);
  return true;
}

// Later steps win: the shader's blend mode first, then the particle culling rule, then the
// material's own floats.
RenderState Material::renderState() const {
  RenderState s;
  switch (shader_->blend()) {
    case ShaderBlend::Opaque:
      break;
    case ShaderBlend::AlphaBlend:
      s.blend = true;
      s.src = BlendFactor::SrcAlpha;
      s.dst = BlendFactor::OneMinusSrcAlpha;
      s.zWrite = false;
      break;
    case ShaderBlend::Additive:
      s.blend = true;
      s.src = BlendFactor::SrcAlpha;
      s.dst = BlendFactor::One;
      s.zWrite = false;
      break;
  }
  // Particles show both faces unless "_Cull" below says otherwise.
  if (shader_->model() == ShaderModel::Particle) s.cull = CullMode::Off;
  if (auto it = floats_.find("_SrcBlend"); it != floats_.end())
    s.src = static_cast<BlendFactor>(static_cast<int>(it->second));
  if (auto it = floats_.find("_DstBlend"); it != floats_.end())
    s.dst = static_cast<BlendFactor>(static_cast<int>(it->second));
  // Derived from the final factors, so floats alone can switch blending: an opaque shader with
  // "_SrcBlend" 5 and "_DstBlend" 10 blends, yet still writes depth until "_ZWrite" is 0. An
  // alpha-blended shader with 1 and 0 stops blending.
  s.blend = !(s.src == BlendFactor::One && s.dst == BlendFactor::Zero);
  if (auto it = floats_.find("_ZWrite"); it != floats_.end()) s.zWrite = it->second != 0.0f;
  if (auto it = floats_.find("_Cull"); it != floats_.end()) {
    const int c = static_cast<int>(it->second);
    // Values other than 0 and 1 cull back faces.
    s.cull = c == 0 ? CullMode::Off : c == 1 ? CullMode::Front : CullMode::Back;
  }
  if (auto it = floats_.find("_ZTest"); it != floats_.end()) {
    // Disabled (0) and Always (8) both mean the depth buffer is not consulted.
    const int z = static_cast<int>(it->second);
    s.zTest = z != 0 && z != 8;
  }
  s.queue = renderQueue();
  return s;
}

}  // namespace engine
