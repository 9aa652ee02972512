/*
 * Connects the battle logic to a scene whose objects already exist. It adds the wave manager,
 * lightning and cloud behaviours, then copies references and settings from BattleSceneObjects into
 * them. The struct's pointers default to null, so the caller has to fill them in first; those
 * followed here, such as the lights, weather objects and cloud templates, must be real objects.
 */
#include "battle/RainController.h"
#include "battle/WaveManager.h"
#include "battle/cloud_behav.h"
#include "battle/cloud_self.h"
#include "content/scenes/BattleScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

namespace content {

void AttachBattleBehaviours(const BattleSceneObjects& o) {
  auto* wave = o.waveManager->AddComponent<WaveManager>();
  wave->EnemyBody = o.enemyBody->transform();
  wave->JiChangCamera = o.jiChangCamera;
  wave->Player = o.player;
  wave->PlaneModule = o.plane;
  wave->PlaneModuleCamer = o.planeCamera;
  // Looked up now and stored, so the AudioSource must already be on the object; BuildPlane puts
  // one on its "planeaudio" child.
  wave->planeaudio = o.planeAudio->GetComponent<engine::AudioSource>();
  wave->LightColor = o.lightColors;
  wave->mainLight = o.mainLight->GetComponent<engine::Light>();
  wave->rain = o.rain->GetComponent<engine::ParticleSystem>();
  wave->snow = o.snow->GetComponent<engine::ParticleSystem>();
  wave->sand = o.sand->GetComponent<engine::ParticleSystem>();
  for (engine::AudioClip* clip : o.cries) wave->audiolist.emplace_back(clip);
  // Main light first, fill light second; the main light is also held separately in mainLight
  // above.
  wave->lights = {o.mainLight->GetComponent<engine::Light>(), o.fillLight->GetComponent<engine::Light>()};
  wave->showplanetime = o.showplanetime;
  wave->viewRig = o.sceneCamera->transform();
  // Plain levels count money toward the goal, not task kills.
  wave->IsTask = false;

  // Lightning over rainy levels.
  auto* lightning = o.rain->AddComponent<RainController>();
  lightning->RainLight = o.rainLight;

  // The drifting clouds: the field's box spans the map, its templates carry their own mover.
  auto* field = o.cloudField->AddComponent<cloud_behav>();
  field->cloud_1 = o.cloudTemplates[0];
  field->cloud_2 = o.cloudTemplates[1];
  field->cloud_3 = o.cloudTemplates[2];
  field->clusterx = o.cloudBox.x;
  field->clustery = o.cloudBox.y;
  field->clusterz = o.cloudBox.z;
  field->cloud_count_max = o.cloudCount;
  // Runs over all three array slots, so each template must be set even if cloudCount is small.
  for (engine::GameObject* t : o.cloudTemplates) t->AddComponent<cloud_self>();
}

}  // namespace content
