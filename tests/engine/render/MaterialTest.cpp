/*
 * Checks how a material turns shader defaults and its own properties into a render state, and how
 * materials, textures and meshes are shared and owned. A shader supplies the blending, culling and
 * queue, which properties or an explicit queue override. A copied material has its own values but
 * points at the same texture. Renderers and mesh filters hold a shared asset until asked for their
 * own copy, which then takes its place. The ownership tests drop their own pointers first, so that
 * the checks show who else keeps an asset alive.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class MaterialTest : public SceneTest {};

TEST_F(MaterialTest, LineMaterialStateFromBlendProperties) {
  // The aiming arc's material.
  Material m(Shader::Find("Hidden/Internal-Colored"));
  m.hideFlags = HideFlags::HideAndDontSave;
  // Enum values travel as plain ints: 5 reads back as SrcAlpha, 10 as OneMinusSrcAlpha and a cull
  // mode of 0 as Off.
  m.SetInt("_SrcBlend", 5);
  m.SetInt("_DstBlend", 10);
  m.SetInt("_Cull", 0);
  m.SetInt("_ZWrite", 0);
  const RenderState s = m.renderState();
  EXPECT_TRUE(s.blend);
  EXPECT_EQ(s.src, BlendFactor::SrcAlpha);
  EXPECT_EQ(s.dst, BlendFactor::OneMinusSrcAlpha);
  EXPECT_EQ(s.cull, CullMode::Off);
  EXPECT_FALSE(s.zWrite);
  EXPECT_FALSE(s.additive());
  EXPECT_TRUE(m.SetPass(0));
  EXPECT_FALSE(m.SetPass(1));
}

TEST_F(MaterialTest, ShaderDefaultsGiveBlendAndQueue) {
  const RenderState opaque = Material("Standard").renderState();
  EXPECT_FALSE(opaque.blend);
  EXPECT_TRUE(opaque.zWrite);
  EXPECT_EQ(opaque.cull, CullMode::Back);
  EXPECT_EQ(opaque.queue, RenderQueue::Geometry);
  // Nothing is set on this material, so its additive blending, late queue and missing culling come
  // from the shader.
  const RenderState add = Material("Particles/Additive").renderState();
  EXPECT_TRUE(add.additive());
  EXPECT_EQ(add.queue, RenderQueue::Transparent);
  EXPECT_EQ(add.cull, CullMode::Off);
  Material q("Unlit/Transparent");
  // An explicit queue wins over the shader's own.
  q.SetRenderQueue(3100);
  EXPECT_EQ(q.renderState().queue, 3100);
}

TEST_F(MaterialTest, UnknownShaderFindsNothingAndFallsBack) {
  EXPECT_EQ(Shader::Find("No/Such Shader"), nullptr);
  // A wrong name still gives a usable material with the Standard shader, and the name goes to the
  // log so the mistake can be traced.
  Material m("No/Such Shader");
  EXPECT_EQ(m.shader(), Shader::Find("Standard"));
  EXPECT_TRUE(Logged("No/Such Shader"));
  Shader* custom =
      Shader::Define("Tarnwick/Night", ShaderModel::Unlit, ShaderBlend::Opaque, RenderQueue::Geometry);
  // Find has to return the very object that Define registered, so pointers are compared.
  EXPECT_EQ(Shader::Find("Tarnwick/Night"), custom);
}

TEST_F(MaterialTest, CopyIsIndependent) {
  Material a("Standard");
  auto tex = std::make_shared<Texture2D>(4, 4);
  a.SetColor(Color::red());
  a.SetTexture("_MainTex", tex);
  a.SetFloat("_Glossiness", 0.3f);
  Material b(a);
  // Blue has no red in it, so a red of 1 in the first material shows that the change stayed in the
  // copy.
  b.SetColor(Color::blue());
  EXPECT_EQ(a.color().r, 1.0f);
  EXPECT_EQ(b.color().b, 1.0f);
  EXPECT_FLOAT_EQ(b.GetFloat("_Glossiness"), 0.3f);
  EXPECT_EQ(b.mainTexture(), tex.get());
  // The night-vision material takes its albedo from another material's main texture.
  Material night("Standard");
  // _Albedo counts as the main texture too: mainTexture() finds it although _MainTex was not set
  // on this material.
  night.SetTexture("_Albedo", a.GetTexture("_MainTex"));
  EXPECT_EQ(night.mainTexture(), tex.get());
}

TEST_F(MaterialTest, TexturesMustBeTexturesAndDeadOnesReadAsNull) {
  Material m("Standard");
  GameObject* go = GameObject::Create("not a texture");
  // The parameter accepts objects that are not textures, so the kind is checked at run time: this
  // one is refused with an error and the slot stays empty.
  m.SetTexture("_MainTex", go);
  EXPECT_EQ(m.mainTexture(), nullptr);
  EXPECT_FALSE(errorLines.empty());
  {
    // The texture dies at the closing brace while the material still refers to it; the slot must
    // then read null and not give a dangling pointer.
    RenderTexture rt(8, 8);
    m.SetTexture("_MainTex", &rt);
    EXPECT_EQ(m.mainTexture(), &rt);
  }
  EXPECT_EQ(m.mainTexture(), nullptr);
  EXPECT_EQ(m.GetColor("_Color").r, 1.0f);  // unset colour reads white
  EXPECT_EQ(m.GetColor("_EmissionColor").a, 0.0f);
}

TEST_F(MaterialTest, RendererMaterialIsAnOwnCopyAndSharedAssetsLiveWhileUsed) {
  GameObject* go = GameObject::Create("thing");
  auto* filter = go->AddComponent<MeshFilter>();
  auto* renderer = go->AddComponent<MeshRenderer>();
  std::shared_ptr<Mesh> mesh = MeshKit::Box({1, 1, 1}).ToMesh("box");
  std::shared_ptr<Material> shared = Material::Create("Standard");
  Mesh* meshRaw = mesh.get();
  Material* sharedRaw = shared.get();
  filter->SetSharedMesh(mesh);
  renderer->SetSharedMaterial(shared);
  // A weak pointer shows when the last owner goes without being an owner itself.
  std::weak_ptr<Material> sharedWatch = shared;
  mesh.reset();
  shared.reset();
  EXPECT_EQ(filter->sharedMesh(), meshRaw);
  EXPECT_EQ(renderer->sharedMaterial(), sharedRaw);
  EXPECT_NEAR(renderer->bounds().size().x, 1.0f, 1e-5f);

  // Asking for material() makes the renderer drop the shared one, so a strong reference is taken
  // first; sharedRaw is still read after that.
  shared = sharedWatch.lock();
  Material* own = renderer->material();
  EXPECT_NE(own, sharedRaw);
  EXPECT_EQ(renderer->material(), own);  // made once
  own->SetColor(Color::green());
  EXPECT_EQ(sharedRaw->color().g, 1.0f);
  // Green has no red in it, so this is the check that tells an untouched white from the new
  // colour.
  EXPECT_EQ(sharedRaw->color().r, 1.0f);
  // The renderer no longer holds the shared one.
  shared.reset();
  EXPECT_TRUE(sharedWatch.expired());

  // A clone shares the assets and keeps them alive after the original goes.
  GameObject* copy = Object::Instantiate(go);
  Object::Destroy(go);
  Step();
  auto* copyFilter = copy->GetComponent<MeshFilter>();
  ASSERT_EQ(copyFilter->sharedMesh(), meshRaw);
  EXPECT_EQ(copyFilter->sharedMesh()->triangleCount(), 12);
  // After material() the renderer's shared slot holds its own copy, so that copy is what the clone
  // shares.
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), own);
  // Its own mesh copy leaves the shared one untouched (and lets it go).
  std::weak_ptr<Mesh> watch = meshRaw->weak_from_this();
  // Holds the mesh while the filter switches to its copy and meshRaw is still read. The original
  // object is gone by then, so dropping this reference must free the mesh.
  std::shared_ptr<Mesh> keep = watch.lock();
  Mesh* copied = copyFilter->mesh();
  EXPECT_NE(copied, meshRaw);
  copied->Clear();
  EXPECT_EQ(meshRaw->triangleCount(), 12);
  keep.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(MaterialTest, MaterialsAndMeshesByResourcePathAreSharedAssetsToCopy) {
  // How the animals' night-vision look is made: a copy of a material registered by path.
  Resources::RegisterAsset<Material>("EnemyPrefab/My/aninightvisionmat", [] {
    auto m = Material::Create("Standard");
    m->SetColor(Color(0.2f, 1, 0.3f, 1));
    return m;
  });
  Resources::RegisterAsset<Mesh>("Tests/Material/box", [] { return MeshKit::Box({1, 1, 1}).ToMesh("box"); });
  Material* registered = Resources::Load<Material>("EnemyPrefab/My/aninightvisionmat");
  ASSERT_NE(registered, nullptr);
  std::shared_ptr<Material> copy = Material::Create(*registered);
  copy->SetColor(Color::red());
  // Red has no green in it, so this would read 0 if the copy wrote through to the registered
  // material.
  EXPECT_FLOAT_EQ(Resources::Load<Material>("EnemyPrefab/My/aninightvisionmat")->color().g, 1.0f)
      << "the registered one is untouched by its copy";
  EXPECT_EQ(Resources::Load<Mesh>("Tests/Material/box")->triangleCount(), 12);
  // The path holds a material, so asking for a mesh there gives null and not a wrongly typed
  // pointer.
  EXPECT_EQ(Resources::Load<Mesh>("EnemyPrefab/My/aninightvisionmat"), nullptr);

  GameObject* go = GameObject::Create("animal");
  // Load gives a raw pointer, which the filter takes directly without the caller holding a
  // shared_ptr.
  go->AddComponent<MeshFilter>()->SetSharedMesh(Resources::Load<Mesh>("Tests/Material/box"));
  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(registered);
  EXPECT_EQ(renderer->sharedMaterial(), registered);
}

}  // namespace
