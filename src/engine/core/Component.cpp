/*
 * Answers a component's questions about its owner, with fallbacks for one not attached to any
 * GameObject.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
  // Static because tag() returns a reference, which must outlive the call.
  static const std::string untagged = "Untagged";
  return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view t) const { return tag() == t; }

void Component::Reflect(Reflector&) {}

std::string Component::TypeName() const { return TypeNameOf(typeid(*this)); }

}  // namespace engine
