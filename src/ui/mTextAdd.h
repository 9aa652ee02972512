#pragma once
#include <string>

#include "engine/core/MonoBehaviour.h"

// Fills the Text on its object from the language table by id (m_key) when it starts. An id the
// table does not hold leaves the text empty.
class mTextAdd final : public engine::MonoBehaviour {
 public:
  void Start() override { SetValue(); }
  void Reflect(engine::Reflector& r) override;

  void SetValue();

  std::string m_key;
};
