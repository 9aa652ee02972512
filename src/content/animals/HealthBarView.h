#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Image;
class MeshRenderer;
}  // namespace engine

namespace content::animals {

// Draws a health bar image in the world: there is no canvas over an animal, so the plate and
// the fill are quads whose colour follows the image and whose width follows its fill amount.
class HealthBarView final : public engine::MonoBehaviour {
 public:
  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;

  engine::Handle<engine::Image> image;
  engine::Handle<engine::MeshRenderer> quad;
  // Full width of the quad, so a partly filled bar keeps its left end.
  float width = 1.0f;
  bool filled = false;

 private:
  float shownFill_ = -1.0f;
  float shownAlpha_ = -1.0f;
  float shownRed_ = -1.0f;
};

}  // namespace content::animals
