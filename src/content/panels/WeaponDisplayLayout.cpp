#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/panels/MetaPanels.h"
#include "data/MyData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/render/RenderTexture.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace content::panels {

namespace {

// Far below every battle scene, apart from the other display models; filmed on its own layer.
const Vector3 kDisplayOrigin(0, -4000, 3000);
constexpr int kDisplayLayer = 29;

void SetLayerDeep(engine::Transform* t, int layer) {
  t->gameObject()->SetLayer(layer);
  for (int i = 0; i < t->childCount(); ++i) SetLayerDeep(t->GetChild(i), layer);
}

}  // namespace

GameObject* BuildWeaponDisplay() {
  if (GameObject* existing = GameObject::Find(kWeaponDisplayName)) return existing;
  GameObject* display = GameObject::Create(kWeaponDisplayName);
  engine::Object::DontDestroyOnLoad(display);
  display->transform()->SetPosition(kDisplayOrigin);
  // The pictures live for the run, like the display.
  static std::vector<std::shared_ptr<engine::RenderTexture>> pictures;
  // The hub is built before the battle controller's creation step loads the weapon table; loading
  // it here first is the same load (it happens once).
  if (engine::Status loaded = MyData::InitMyData(); !loaded) {
    engine::Log::Error("The weapon display has no weapon table: {}", loaded.error());
  }
  int slot = 0;
  for (const MyWeaponData& row : MyData::myweapondatas()) {
    // One child per weapon id, in id order: the offers take child number `id`.
    GameObject* holder = GameObject::Create(row.prefab_name, display->transform());
    holder->transform()->SetLocalPosition(Vector3(static_cast<float>(slot++) * 10.0f, 0, 0));
    // Only the gun's model from the first-person rig: no weapon logic, no arms, no cameras.
    GameObject* rig = engine::Resources::LoadPrefab("Prefabs/Weapons/" + row.prefab_name);
    engine::Transform* gun = rig ? rig->transform()->Find("Arms/GunCamera/Model/Gun") : nullptr;
    auto* parts = gun ? gun->gameObject()->GetComponent<engine::PosedMeshRenderer>() : nullptr;
    Vector3 centre(0, 0, 0.4f);
    float length = 1;
    if (parts) {
      GameObject* model = engine::Object::Instantiate(gun->gameObject(), holder->transform());
      model->SetActive(true);
      model->transform()->SetLocalPosition(Vector3::zero());
      model->transform()->SetLocalRotation(engine::Quaternion::identity());
      SetLayerDeep(model->transform(), kDisplayLayer);
      auto* shown = model->GetComponent<engine::PosedMeshRenderer>();
      // The rig's hands and forearms are parts of the same model: the display shows the gun alone.
      for (int p = 0; p < shown->partCount(); ++p) {
        const engine::Mesh* mesh = shown->partMesh(p);
        if (mesh && mesh->name().ends_with(" arm")) shown->SetPartVisible(p, false);
      }
      const engine::Bounds b = shown->bounds();
      centre = b.center - holder->transform()->position();
      length = std::max({0.2f, b.size().z, b.size().y * 2.5f});
    }
    // From the right side, so the muzzle points to the right of the picture.
    GameObject* camGo = GameObject::Create("Camera", holder->transform());
    auto* cam = camGo->AddComponent<engine::Camera>();
    camGo->transform()->SetLocalPosition(centre + Vector3(length * 0.85f, length * 0.08f, 0));
    camGo->transform()->LookAt(holder->transform()->position() + centre);
    cam->fieldOfView = 30;
    cam->nearClipPlane = 0.01f;
    cam->farClipPlane = length * 10;
    cam->cullingMask = 1 << kDisplayLayer;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.07f, 0.13f, 0.10f, 1);
    cam->depth = -10;
    pictures.push_back(engine::RenderTexture::Create(360, 120));
    pictures.back()->SetName(row.prefab_name);
    cam->SetTargetTexture(pictures.back().get());
    holder->SetActive(false);
  }
  return display;
}

}  // namespace content::panels
