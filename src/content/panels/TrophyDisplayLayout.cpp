/*
 * Builds a gallery of cup models far from the origin, one for each row of the trophy table, each
 * with its own camera and texture. BuildTrophyDisplay returns the gallery that already exists if
 * it finds one by name; otherwise it makes a holder per row with the mesh from Cup and a camera
 * inside. BuildTrophyPanel later looks the gallery up by the same name and collects its holders
 * and textures, so the gallery has to be made before that template.
 */
#include <memory>
#include <string>
#include <vector>

#include "content/panels/MetaPanels.h"
#include "data/DataManager.h"
#include "data/TrophyData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

using engine::Color;
using engine::GameObject;
using engine::MeshKit;
using engine::Quaternion;
using engine::Vector3;

namespace content::panels {

namespace {

const Vector3 kDisplayOrigin(0, -4000, -3000);
constexpr int kDisplayLayer = 28;

engine::MeshData Place(engine::MeshData part, const Vector3& at, const Quaternion& rot = Quaternion::identity()) {
  part.Transform(engine::Matrix4x4::TRS(at, rot, Vector3::one()));
  return part;
}

// A cup on a stem and a stepped base; the metal and the number of base steps grow with the
// trophy's rank, so the gallery reads from bronze to gold.
engine::MeshData Cup(int rank) {
  // Each metal serves two ranks, and the odd one of the pair gets a second base step: rank 2 is
  // silver on one step, rank 3 silver on two. From rank 4 on the index is held at 2, so the metal
  // stays gold.
  const Color metals[] = {Color(0.72f, 0.45f, 0.22f, 1), Color(0.78f, 0.8f, 0.84f, 1), Color(1.0f, 0.78f, 0.25f, 1)};
  const Color metal = metals[std::min(rank / 2, 2)];
  const Color wood(0.30f, 0.18f, 0.10f, 1);
  engine::MeshData m;
  const int steps = 1 + rank % 2;
  float y = 0;
  for (int i = 0; i < steps; ++i) {
    const float w = 0.9f - i * 0.18f;
    m.Append(Place(MeshKit::Box(Vector3(w, 0.22f, w), wood), Vector3(0, y + 0.11f, 0)));
    y += 0.22f;
  }
  // Each offset is the sum of the heights below it: 0.12, then 0.12 + 0.45 = 0.57, then 0.57 + 0.7
  // = 1.27. Changing one height means moving every part above it.
  m.Append(Place(MeshKit::Cylinder(0.22f, 0.12f, 0.12f, 10, metal), Vector3(0, y, 0)));
  m.Append(Place(MeshKit::Cylinder(0.07f, 0.07f, 0.45f, 8, metal), Vector3(0, y + 0.12f, 0)));
  m.Append(Place(MeshKit::Cylinder(0.12f, 0.48f, 0.7f, 12, metal), Vector3(0, y + 0.57f, 0)));
  m.Append(Place(MeshKit::Cylinder(0.48f, 0.5f, 0.06f, 12, metal), Vector3(0, y + 1.27f, 0)));
  for (float side : {-1.0f, 1.0f}) {
    m.Append(Place(MeshKit::Box(Vector3(0.08f, 0.42f, 0.08f), metal), Vector3(side * 0.58f, y + 0.95f, 0)));
    m.Append(Place(MeshKit::Box(Vector3(0.18f, 0.07f, 0.08f), metal), Vector3(side * 0.5f, y + 1.13f, 0)));
    m.Append(Place(MeshKit::Box(Vector3(0.18f, 0.07f, 0.08f), metal), Vector3(side * 0.44f, y + 0.77f, 0)));
  }
  m.Flatten();
  return m;
}

// One material serves all ranks because the metal and wood colours are given to the mesh parts,
// not to the material.
std::shared_ptr<engine::Material> CupMaterial() {
  static std::shared_ptr<engine::Material> mat = [] {
    auto m = engine::Material::Create("Standard");
    m->SetName("Trophy");
    return m;
  }();
  return mat;
}

}  // namespace

GameObject* BuildTrophyDisplay() {
  if (GameObject* existing = GameObject::Find(kTrophyDisplayName)) return existing;
  GameObject* display = GameObject::Create(kTrophyDisplayName);
  engine::Object::DontDestroyOnLoad(display);
  display->transform()->SetPosition(kDisplayOrigin);
  // Read here: the hub is built before the data manager's creation step.
  std::vector<TrophyData> trophies;
  if (engine::Status read = DataManager::CreateData(trophies); !read) {
    engine::Log::Error("The trophy display has no trophy table: {}", read.error());
  }
  // The camera and the mesh components are handed raw pointers, so these static lists hold the
  // owning references after the function returns.
  static std::vector<std::shared_ptr<engine::RenderTexture>> pictures;
  static std::vector<std::shared_ptr<engine::Mesh>> meshes;
  // Children follow row order, so the id rule below holds only while the table lists ids 1, 2, 3
  // and so on without gaps. The row index is also the rank given to Cup.
  for (size_t i = 0; i < trophies.size(); ++i) {
    // Child id − 1 is trophy id's model.
    GameObject* holder = GameObject::Create("Trophy" + std::to_string(trophies[i].Id), display->transform());
    holder->transform()->SetLocalPosition(Vector3(static_cast<float>(i) * 10.0f, 0, 0));
    GameObject* model = GameObject::Create("Model", holder->transform());
    meshes.push_back(Cup(static_cast<int>(i)).ToMesh("Trophy" + std::to_string(trophies[i].Id)));
    model->AddComponent<engine::MeshFilter>()->SetSharedMesh(meshes.back().get());
    model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(CupMaterial().get());
    model->transform()->SetLocalRotation(Quaternion::Euler(0, 25, 0));
    model->SetLayer(kDisplayLayer);
    GameObject* camGo = GameObject::Create("Camera", holder->transform());
    auto* cam = camGo->AddComponent<engine::Camera>();
    camGo->transform()->SetLocalPosition(Vector3(0, 1.3f, -3.0f));
    // LookAt takes a world position, hence the holder's position is added. It comes after the
    // camera is placed, since the direction depends on where the camera stands.
    camGo->transform()->LookAt(holder->transform()->position() + Vector3(0, 0.9f, 0));
    cam->fieldOfView = 35;
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = 20;
    cam->cullingMask = 1 << kDisplayLayer;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.07f, 0.13f, 0.10f, 1);
    cam->depth = -10;
    pictures.push_back(engine::RenderTexture::Create(200, 200));
    pictures.back()->SetName(holder->name());
    cam->SetTargetTexture(pictures.back().get());
    // Switched off last; BuildTrophyPanel therefore has to include inactive objects when it
    // searches for the camera.
    holder->SetActive(false);
  }
  return display;
}

}  // namespace content::panels
