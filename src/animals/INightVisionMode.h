#pragma once

namespace engine {
class GameObject;
class Material;
}  // namespace engine

// The material swap night vision makes on every listed animal.
class INightVisionMode {
 public:
  virtual ~INightVisionMode() = default;
  [[nodiscard]] virtual engine::Material* normalmat() const = 0;
  [[nodiscard]] virtual engine::Material* nightvisionmat() const = 0;
  // The object that carries the animal's model renderer.
  [[nodiscard]] virtual engine::GameObject* body() const = 0;
  virtual void TurnToNightVisionMode() = 0;
  virtual void TurnToNormalMode() = 0;
};
