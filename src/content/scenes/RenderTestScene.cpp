/*
 * Registers a scene built entirely in code that exercises the renderer: terrain, scattered plants,
 * particles, two cameras and a drawn overlay. BuildScene creates the objects and hands the ones
 * that change to a driver component on the root. From then on the driver's Update animates them
 * from the clock, while a callback it registers with the overlay draws the screen elements. The
 * functions at the end look up the driver or the render world on each call, so they act on
 * whatever is loaded at that moment.
 */
#include "content/scenes/RenderTestScene.h"

#include <functional>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/AnalogTV.h"
#include "engine/render/BitmapDigits.h"
#include "engine/render/Camera.h"
#include "engine/render/CombatText.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/UiOverlay.h"
#include "engine/render/WhiteBalance.h"
#include "engine/time/Time.h"

namespace content {

using namespace engine;

namespace {

// These numbers serve both as bit positions in the map camera's culling mask and as an index into
// a 32-entry distance list, so they must stay within 0 to 31.
constexpr int kLayerTrees = 9;
constexpr int kLayerWeather = 10;
constexpr int kLayerDetail = 11;

// Small linear congruential generator; unsigned overflow is the intended modulo. A given seed
// repeats the same sequence, and every draw advances it, so adding or removing one draw shifts
// everything placed afterwards.
struct Placer {
  uint32_t s;
  explicit Placer(uint32_t seed) : s(seed) {}
  float Next() {
    s = s * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, the better mixed ones, and divides by 2^24. A float holds 24 bits
    // exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// The position, rotation and scale are local to the parent. Callers pass world coordinates, which
// works because the root, terrain and forest parents stay at the origin; moving one would shift
// all its children.
GameObject* AddMeshObject(const std::string& name, const std::shared_ptr<Mesh>& mesh,
                          const std::shared_ptr<Material>& material, const Vector3& position,
                          const Quaternion& rotation = Quaternion::identity(),
                          const Vector3& scale = Vector3::one(), Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalRotation(rotation);
  go->transform()->SetLocalScale(scale);
  go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

// Drives the animated parts, the damage numbers, the night-vision switch and the overlay.
class RenderTestDriver final : public MonoBehaviour {
 public:
  void OnEnable() override {
    if (UiOverlay* ui = UiOverlay::Current()) {
      // The callback captures a handle instead of a bare this pointer, and draws only if the
      // handle still resolves. The returned id is kept because OnDisable needs it to unregister.
      producer_ = ui->AddProducer(0, [h = Handle<RenderTestDriver>(this)](UiDrawList& list) {
        if (h.Get()) h->DrawOverlay(list);
      });
    }
  }
  void OnDisable() override {
    // Disabling can happen during teardown, so the engine and the overlay are each tested before
    // use.
    if (Engine* e = Engine::CurrentOrNull()) {
      if (UiOverlay* ui = e->GetSubsystem<UiOverlay>()) ui->RemoveProducer(producer_);
    }
  }

  void Update() override {
    if (Input::GetKeyDown(KeyCode::N)) SetNight(!night_);
    const float t = Time::time();
    // The pose is computed from absolute time and a fixed base, so errors don't build up from
    // frame to frame. The height swings 0.4 either side of the base about every 3.1 seconds.
    if (Transform* b = spinner.Get() ? spinner->transform() : nullptr) {
      b->SetLocalRotation(Quaternion::Euler(t * 20.0f, t * 45.0f, 0.0f));
      b->SetLocalPosition({spinnerBase.x, spinnerBase.y + std::sin(t * 2.0f) * 0.4f, spinnerBase.z});
    }
    if (PosedMeshRenderer* a = animal.Get()) {
      // Half a radian per second on a circle of radius 5: a lap takes about 12.6 seconds, at 2.5
      // units per second.
      const float angle = t * 0.5f;
      Transform* at = a->transform();
      at->SetPosition(
          {walkCenter.x + std::cos(angle) * 5.0f, walkCenter.y, walkCenter.z + std::sin(angle) * 5.0f});
      // Turns the animal along its path. At angle 0 it stands on the +x side moving towards +z,
      // which is yaw 0; a quarter lap later it moves towards -x, which is yaw -90.
      at->SetRotation(Quaternion::Euler(0.0f, -angle * Mathf::Rad2Deg, 0.0f));
      const float swing = std::sin(t * 7.0f) * 28.0f;
      for (int leg = 0; leg < 4; ++leg) {
        // Legs 0 and 3 are front left and rear right, so diagonal pairs swing together and the
        // other pair runs opposite. Parts 2 to 5 are the legs, in the order BuildScene adds them.
        const float s = (leg == 0 || leg == 3) ? swing : -swing;
        a->SetPartRotation(2 + leg, Quaternion::Euler(s, 0.0f, 0.0f));
      }
      // Part 1 is the head; it nods at half the rate of the legs.
      a->SetPartRotation(1, Quaternion::Euler(std::sin(t * 3.5f) * 8.0f, 0.0f, 0.0f));
    }
    hitTimer_ -= Time::deltaTime();
    if (hitTimer_ <= 0.0f) {
      // Resets the timer instead of adding to it, so a long frame yields one number and not a
      // burst of late ones.
      hitTimer_ = 0.45f;
      ++hits_;
      if (CombatText* ct = CombatText::Instance()) {
        const Vector3 at = spinner.Get() ? spinner->transform()->position() : Vector3::zero();
        // Cycles through values from 20 to 99 without a random source: the first three hits show
        // 57, 94 and 51. Every third hit passes true as the last argument.
        ct->Show(20 + (hits_ * 37) % 80, at + Vector3(0.0f, 1.2f, 0.0f), hits_ % 3 == 0);
      }
    }
  }

  // Shared by the N key and SetRenderTestNightVision. The flag is stored even if the camera or sun
  // is gone, so the next key press still toggles from the last requested state.
  void SetNight(bool on) {
    night_ = on;
    if (Camera* cam = mainCamera.Get()) {
      if (auto* tv = cam->GetComponent<AnalogTV>()) tv->SetEnabled(on);
      if (auto* wb = cam->GetComponent<WhiteBalance>()) wb->SetEnabled(on);
    }
    // The daytime value repeats the intensity set in BuildScene; change both together, or
    // switching night off won't restore the starting light. The local variable hides the member,
    // hence the explicit this.
    if (Light* sun = this->sun.Get()) sun->intensity = on ? 0.5f : 1.1f;
  }

  void DrawOverlay(UiDrawList& list) const {
    const float w = static_cast<float>(list.width);
    const float h = static_cast<float>(list.height);
    // Sizes are written for a screen 720 high and scaled by this factor: at 1080 it is 1.5, so the
    // 260 wide bar covers 390 pixels. Rectangles are measured from the bottom left, which is why
    // top elements subtract from h.
    const float u = h / 720.0f;
    // Health bar, top left.
    list.AddRect(Rect(24 * u, h - 48 * u, 260 * u, 26 * u), {0.05f, 0.05f, 0.05f, 0.6f});
    list.AddRect(Rect(28 * u, h - 44 * u, 180 * u, 18 * u), {0.2f, 1.0f, 0.0f, 0.9f});
    // Bottom strip and a button.
    list.AddRect(Rect(0, 0, w, 56 * u), {0.0f, 0.0f, 0.0f, 0.35f});
    list.AddRect(Rect(w - 180 * u, 10 * u, 160 * u, 36 * u), {0.95f, 0.55f, 0.1f, 0.95f});
    // Cross-hair.
    const Vector2 c(w * 0.5f, h * 0.5f);
    const Color ch{1.0f, 0.2f, 0.2f, 0.9f};
    // Each arm is 10 long and 2 thick and starts 4 from the centre, leaving a gap so the aimed
    // point stays visible.
    list.AddRect(Rect(c.x - 14 * u, c.y - 1 * u, 10 * u, 2 * u), ch);
    list.AddRect(Rect(c.x + 4 * u, c.y - 1 * u, 10 * u, 2 * u), ch);
    list.AddRect(Rect(c.x - 1 * u, c.y - 14 * u, 2 * u, 10 * u), ch);
    list.AddRect(Rect(c.x - 1 * u, c.y + 4 * u, 2 * u, 10 * u), ch);
    // Map picture in the picture, top right.
    if (const RenderTexture* rt = mapTexture.get()) {
      const float s = 200 * u;
      // The white backing is 8 larger than the picture and begins 4 further out, giving an even
      // border of 4. It must be added before the image, or it would cover it.
      list.AddRect(Rect(w - s - 28 * u, h - s - 28 * u, s + 8 * u, s + 8 * u), {1.0f, 1.0f, 1.0f, 0.9f});
      list.AddImage(Rect(w - s - 24 * u, h - s - 24 * u, s, s), UiTexture::Of(rt));
    }
    // Frame counter, bottom left.
    BitmapDigits::Draw(list, std::to_string(Time::frameCount()), {90 * u, 28 * u}, 21 * u, Color::white());
  }

  // The objects behind these handles can be destroyed before the driver, so each use checks Get()
  // first.
  Handle<Camera> mainCamera;
  Handle<GameObject> spinner;
  Handle<PosedMeshRenderer> animal;
  Handle<Light> sun;
  Vector3 spinnerBase;
  Vector3 walkCenter;
  // Shared ownership matters here: the map camera is given only a raw pointer to this texture.
  std::shared_ptr<RenderTexture> mapTexture;
  // Holds a reference to each mesh passed through keep in BuildScene, so they live at least as
  // long as the driver.
  std::vector<std::shared_ptr<Mesh>> meshes;

 private:
  int producer_ = 0;
  bool night_ = false;
  float hitTimer_ = 0.2f;
  int hits_ = 0;
};

void BuildScene(Scene& /*scene*/) {
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogColor = {0.74f, 0.8f, 0.86f, 1.0f};
  RenderSettings::fogStartDistance = 35.0f;
  RenderSettings::fogEndDistance = 240.0f;
  RenderSettings::skyTopColor = {0.27f, 0.47f, 0.8f, 1.0f};
  // Same colour as the fog, so distant terrain fades into the horizon without a visible edge.
  RenderSettings::skyHorizonColor = {0.74f, 0.8f, 0.86f, 1.0f};
  RenderSettings::ambientSkyColor = {0.5f, 0.56f, 0.66f, 1.0f};
  RenderSettings::ambientEquatorColor = {0.42f, 0.44f, 0.42f, 1.0f};
  RenderSettings::ambientGroundColor = {0.24f, 0.22f, 0.18f, 1.0f};

  GameObject* root = GameObject::Create("RenderTest");
  auto* driver = root->AddComponent<RenderTestDriver>();
  // Stores the mesh with the driver and returns it, so a call can be wrapped around the mesh right
  // where it is used.
  auto keep = [driver](std::shared_ptr<Mesh> m) {
    driver->meshes.push_back(m);
    return m;
  };

  // Ground.
  Heightfield::NoiseSettings noise;
  noise.size = 260.0f;
  noise.resolution = 96;
  noise.heightScale = 16.0f;
  noise.offset = {13.7f, 4.2f};
  // The level patch is centred on the camera's standing point, defined below as stand. Move the
  // two together.
  noise.flatRadius = 14.0f;
  noise.flatCenter = {0.0f, -80.0f};
  noise.flatHeight = 0.0f;
  const Heightfield field = Heightfield::FromNoise(noise);
  auto litMat = Material::Create("Standard");
  litMat->SetName("Lit vertex colour");
  GameObject* ground = GameObject::Create("Terrain", root->transform());
  for (const MeshData& chunk : MeshKit::TerrainChunks(field, 8)) {
    // Chunks are all placed at the origin, because their vertices already carry their position
    // within the terrain.
    AddMeshObject("Chunk", keep(chunk.ToMesh("Terrain")), litMat, Vector3::zero(), Quaternion::identity(),
                  Vector3::one(), ground->transform());
  }

  // Trees, rocks, grass: a few shared variants placed many times.
  Placer rnd(20240607u);
  std::vector<std::shared_ptr<Mesh>> trees, rocks, grass;
  for (uint32_t i = 0; i < 5; ++i) {
    // The modulo terms vary the look on different cycles, so height alone doesn't tell variants
    // apart. Variant 4 gets height 9.1, radius 1.8 and 3 tiers.
    MeshKit::TreeStyle style;
    style.height = 5.5f + static_cast<float>(i) * 0.9f;
    style.radius = 1.5f + static_cast<float>(i % 3) * 0.3f;
    style.tiers = 3 + static_cast<int>(i % 2);
    style.leaves = Color(0.16f + 0.03f * i, 0.38f + 0.03f * (i % 3), 0.18f, 1.0f);
    trees.push_back(keep(MeshKit::Tree(style, 11 + i).ToMesh("Tree")));
    rocks.push_back(keep(MeshKit::Rock(1.0f, 31 + i).ToMesh("Rock")));
    grass.push_back(keep(MeshKit::GrassTuft(0.7f, 5, 51 + i).ToMesh("Grass")));
  }
  GameObject* forest = GameObject::Create("Forest", root->transform());
  // In these ground positions the vector's y holds world z.
  const Vector2 stand(0.0f, -80.0f);
  auto placeAway = [&](float minDistance) {
    // Draws again until a point lies outside both the circle and the corridor. Each rejected try
    // also consumes random numbers. The corridor widens with distance: its half-width is 10 at 20
    // units ahead and 15 at its end.
    for (;;) {
      const Vector2 p(rnd.Range(-120.0f, 120.0f), rnd.Range(-120.0f, 120.0f));
      if (Vector2::Distance(p, stand) < minDistance) continue;
      // Keep a view corridor in front of the camera.
      if (p.y > stand.y && p.y < stand.y + 45.0f && std::fabs(p.x) < 6.0f + (p.y - stand.y) * 0.2f) continue;
      return p;
    }
  };
  // Variants are dealt out in turn, 34 trees for each of the five. Each tree is lowered by 0.1 so
  // its base doesn't hover on a slope.
  for (int i = 0; i < 170; ++i) {
    const Vector2 p = placeAway(10.0f);
    const float s = rnd.Range(0.8f, 1.35f);
    GameObject* t =
        AddMeshObject("Tree", trees[static_cast<size_t>(i) % trees.size()], litMat,
                      {p.x, field.SampleHeight(p.x, p.y) - 0.1f, p.y},
                      Quaternion::Euler(0.0f, rnd.Range(0.0f, 360.0f), 0.0f), {s, s, s}, forest->transform());
    t->SetLayer(kLayerTrees);
  }
  for (int i = 0; i < 60; ++i) {
    const Vector2 p = placeAway(6.0f);
    const float s = rnd.Range(0.5f, 2.2f);
    AddMeshObject("Rock", rocks[static_cast<size_t>(i) % rocks.size()], litMat,
                  {p.x, field.SampleHeight(p.x, p.y) + 0.1f * s, p.y},
                  Quaternion::Euler(0.0f, rnd.Range(0.0f, 360.0f), 0.0f), {s, s, s}, forest->transform());
  }
  for (int i = 0; i < 320; ++i) {
    // Skips placeAway on purpose of position: tufts fill a strip 4 to 70 units ahead of the
    // camera, including the corridor that is kept free of trees and rocks.
    const Vector2 p(stand.x + rnd.Range(-35.0f, 35.0f), stand.y + rnd.Range(4.0f, 70.0f));
    GameObject* g = AddMeshObject("Grass", grass[static_cast<size_t>(i) % grass.size()], litMat,
                                  {p.x, field.SampleHeight(p.x, p.y), p.y},
                                  Quaternion::Euler(0.0f, rnd.Range(0.0f, 360.0f), 0.0f), Vector3::one(),
                                  forest->transform());
    g->SetLayer(kLayerDetail);
  }

  // Clouds.
  auto cloudMat = Material::Create("Unlit/Color");
  cloudMat->SetName("Cloud");
  cloudMat->SetColor({0.97f, 0.98f, 1.0f, 1.0f});
  for (int i = 0; i < 12; ++i) {
    const float r = rnd.Range(7.0f, 12.0f);
    const Vector3 at(rnd.Range(-160.0f, 160.0f), rnd.Range(55.0f, 75.0f), rnd.Range(-20.0f, 200.0f));
    AddMeshObject("Cloud", keep(MeshKit::CloudPuff(r, 71 + static_cast<uint32_t>(i)).ToMesh("Cloud")),
                  cloudMat, at, Quaternion::Euler(0.0f, rnd.Range(0.0f, 360.0f), 0.0f), Vector3::one(),
                  root->transform());
  }

  // Sun.
  GameObject* sunObj = GameObject::Create("Sun", root->transform());
  sunObj->transform()->SetRotation(Quaternion::Euler(42.0f, -35.0f, 0.0f));
  auto* sun = sunObj->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->color = {1.0f, 0.95f, 0.84f, 1.0f};
  sun->intensity = 1.1f;
  driver->sun = sun;

  // Main camera with the (off) night-vision effects.
  const float standY = field.SampleHeight(stand.x, stand.y);
  GameObject* camObj = GameObject::Create("Main Camera", root->transform());
  camObj->SetTag("MainCamera");
  camObj->transform()->SetPosition({stand.x, standY + 2.2f, stand.y});
  camObj->transform()->SetRotation(Quaternion::Euler(6.0f, 0.0f, 0.0f));
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 60.0f;
  cam->farClipPlane = 600.0f;
  cam->depth = 0.0f;
  // Tufts further away are a pixel or two: not worth their triangles.
  cam->layerCullDistances.assign(32, 0.0f);
  cam->layerCullDistances[kLayerDetail] = 60.0f;
  auto* tv = camObj->AddComponent<AnalogTV>();
  tv->scanlinesCount = 2000.0f;
  tv->scale = 1.0f;
  tv->noiseIntensity = 0.32f;
  tv->scanlinesIntensity = 0.8f;
  tv->distortion = -0.8f;
  tv->cubicDistortion = 0.97f;
  // Both effects start disabled to match the driver's night flag, which begins false; SetNight
  // later switches the two together.
  tv->SetEnabled(false);
  auto* wb = camObj->AddComponent<WhiteBalance>();
  wb->mode = WhiteBalance::BalanceMode::Simple;
  wb->white = {0.98f, 0.47f, 0.88f, 1.0f};
  wb->SetEnabled(false);
  driver->mainCamera = cam;

  // Map camera into a render texture: ground, rocks and moving things only.
  driver->mapTexture = RenderTexture::Create(256, 256, 24);
  driver->mapTexture->SetName("Map");
  GameObject* mapObj = GameObject::Create("Map Camera", root->transform());
  // Looks straight down from 110 units up. With a 45 degree view it covers about 91 units each way
  // at height 0, roughly z -90 to 0, so the standing point at -80 is in the picture.
  mapObj->transform()->SetPosition({0.0f, 110.0f, -45.0f});
  mapObj->transform()->SetRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
  auto* mapCam = mapObj->AddComponent<Camera>();
  mapCam->fieldOfView = 45.0f;
  mapCam->farClipPlane = 400.0f;
  // Lower than the main camera's 0, which orders the map ahead of the main view that displays it.
  mapCam->depth = -1.0f;
  mapCam->clearFlags = CameraClearFlags::SolidColor;
  mapCam->backgroundColor = {0.1f, 0.12f, 0.16f, 1.0f};
  mapCam->cullingMask = ~((1 << kLayerWeather) | (1 << kLayerTrees) | (1 << kLayerDetail));
  mapCam->SetTargetTexture(driver->mapTexture.get());

  // A spinning block and a walking animal.
  auto blockMat = Material::Create("Standard");
  blockMat->SetColor({0.95f, 0.45f, 0.2f, 1.0f});
  // The centre rides 1.6 above the ground and bobs by 0.4, so it dips to 1.2, about the distance
  // from the cube's centre to a corner.
  driver->spinnerBase = {-5.0f, field.SampleHeight(-5.0f, -58.0f) + 1.6f, -58.0f};
  GameObject* spinner =
      AddMeshObject("Spinner", keep(MeshKit::Box({1.4f, 1.4f, 1.4f}).ToMesh("Block")), blockMat,
                    driver->spinnerBase, Quaternion::identity(), Vector3::one(), root->transform());
  spinner->GetComponent<MeshRenderer>()->castBlobShadow = true;
  driver->spinner = spinner;

  driver->walkCenter = {5.0f, field.SampleHeight(5.0f, -50.0f), -50.0f};
  GameObject* animalObj = GameObject::Create("Deer", root->transform());
  auto* deer = animalObj->AddComponent<PosedMeshRenderer>();
  const Color fur{0.6f, 0.42f, 0.26f, 1.0f};
  deer->SetSharedMaterial(litMat);
  deer->castBlobShadow = true;
  // The order of AddPart calls fixes the indices Update uses: body 0, head 1, legs 2 to 5. The
  // second argument is the parent's index, with -1 for none.
  deer->AddPart(keep(MeshKit::Box({0.7f, 0.7f, 1.6f}, fur).ToMesh("Body")), -1, {0.0f, 1.2f, 0.0f});
  deer->AddPart(keep(MeshKit::Box({0.35f, 0.4f, 0.6f}, fur).ToMesh("Head")), 0, {0.0f, 0.55f, 0.95f});
  // Legs hang from the hip: the mesh's top is its pivot, so a rotation swings it.
  MeshData legShape = MeshKit::Box({0.16f, 0.9f, 0.16f}, {0.45f, 0.3f, 0.2f, 1.0f});
  // Shifts the box down by half its length. The hip sits at 1.2 - 0.3 = 0.9, exactly the leg's
  // length, so the feet rest at height 0.
  legShape.Transform(Matrix4x4::Translate({0.0f, -0.45f, 0.0f}));
  auto leg = keep(legShape.ToMesh("Leg"));
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 == 0) ? -0.25f : 0.25f;
    const float z = (i < 2) ? 0.6f : -0.6f;
    deer->AddPart(leg, 0, {x, -0.3f, z});
  }
  driver->animal = deer;

  // Weather: rain around the stand, and a smoke plume.
  auto rainMat = Material::Create("Particles/Alpha Blended");
  rainMat->SetColor({0.78f, 0.84f, 0.95f, 0.55f});
  GameObject* rainObj = GameObject::Create("Rain", root->transform());
  rainObj->SetLayer(kLayerWeather);
  // In front of the camera, from 3 units out: a streak right at the lens would fill the view.
  rainObj->transform()->SetPosition({stand.x, standY + 16.0f, stand.y + 20.0f});
  // Pitching by 90 degrees aims the emitter down and lays its box flat. The 34 side then runs
  // along z, reaching 17 either way from a centre 20 ahead: 3 to 37 units from the camera.
  rainObj->transform()->SetRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
  auto* rain = rainObj->AddComponent<ParticleSystem>();
  rain->shapeType = ParticleSystemShapeType::Box;
  rain->shapeBoxSize = {40.0f, 34.0f, 1.0f};
  rain->startSpeed = MinMaxCurve(22.0f, 28.0f);
  // Drops fall between about 15 and 25 units in this time, from 16 above the ground. At 250 per
  // second some 200 are alive at once, well under the limit of 600.
  rain->startLifetime = MinMaxCurve(0.7f, 0.9f);
  rain->startSize = MinMaxCurve(0.04f, 0.06f);
  rain->rateOverTime = 250.0f;
  rain->maxParticles = 600;
  rain->simulationSpace = ParticleSystemSimulationSpace::World;
  rain->renderMode = ParticleSystemRenderMode::Stretch;
  rain->lengthScale = 2.0f;
  rain->velocityScale = 0.05f;
  rain->SetMaterial(rainMat);
  rain->duration = 1.0f;
  rain->prewarm = true;

  auto smokeMat = Material::Create("Particles/Alpha Blended");
  smokeMat->SetColor({0.55f, 0.55f, 0.57f, 0.5f});
  GameObject* smokeObj = GameObject::Create("Smoke", root->transform());
  smokeObj->SetLayer(kLayerWeather);
  smokeObj->transform()->SetPosition({14.0f, field.SampleHeight(14.0f, -30.0f), -30.0f});
  // Pitched the other way from the rain, so the cone points up.
  smokeObj->transform()->SetRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
  auto* smoke = smokeObj->AddComponent<ParticleSystem>();
  smoke->shapeType = ParticleSystemShapeType::Cone;
  smoke->shapeAngle = 12.0f;
  smoke->shapeRadius = 0.4f;
  smoke->startSpeed = MinMaxCurve(1.5f, 2.5f);
  smoke->startLifetime = MinMaxCurve(3.0f, 4.0f);
  smoke->startSize = MinMaxCurve(0.8f, 1.4f);
  smoke->startRotation = MinMaxCurve(0.0f, 360.0f);
  smoke->rateOverTime = 8.0f;
  smoke->sizeOverLifetimeEnabled = true;
  smoke->sizeOverLifetimeEnd = 3.0f;
  smoke->colorOverLifetimeEnabled = true;
  smoke->colorOverLifetimeStart = {1.0f, 1.0f, 1.0f, 1.0f};
  // Alpha falls to zero over a puff's life, so it fades away instead of popping out while at its
  // largest.
  smoke->colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
  smoke->SetMaterial(smokeMat);
  smoke->prewarm = true;

  // Damage numbers.
  GameObject* ctObj = GameObject::Create("Combat Text System", root->transform());
  auto* ct = ctObj->AddComponent<CombatText>();
  ct->Initialize();
}

// Searches anew on each call, so no stale pointer survives a scene change; null when no driver is
// loaded.
RenderTestDriver* FindDriver() { return FindObjectOfType<RenderTestDriver>(); }

}  // namespace

// Only stores the builder; the scene is built when it is loaded. The decorate callback is copied
// into it and runs last, so it can find everything already built. An empty one is skipped.
void RegisterRenderTestScene(std::function<void(Scene&)> decorate) {
  SceneManager::RegisterScene("RenderTest", [decorate](Scene& scene) {
    BuildScene(scene);
    if (decorate) decorate(scene);
  });
}

// Returns false and remembers nothing when the scene isn't loaded, so call it after loading.
bool SetRenderTestNightVision(bool on) {
  RenderTestDriver* d = FindDriver();
  if (!d) return false;
  d->SetNight(on);
  return true;
}

// Adds up what the renderers hold, not what was drawn: culling is ignored, and a mesh shared by
// many objects counts once for each. Other renderer types add nothing, and without a render world
// the result is 0.
int RenderTestSceneTriangles() {
  int n = 0;
  RenderWorld* w = RenderWorld::Existing();
  if (!w) return 0;
  for (Renderer* r : w->renderers()) {
    if (const auto* mr = dynamic_cast<const MeshRenderer*>(r)) {
      if (const Mesh* m = mr->mesh()) n += m->triangleCount();
    } else if (const auto* pr = dynamic_cast<const PosedMeshRenderer*>(r)) {
      n += pr->triangleCount();
    }
  }
  return n;
}

}  // namespace content
