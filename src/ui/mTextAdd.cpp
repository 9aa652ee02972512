/*
 * Looks up m_key in the language table and writes the result to the Text beside it, doing nothing
 * without a Text.
 */
#include "ui/mTextAdd.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

void mTextAdd::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_key", m_key);
}

void mTextAdd::SetValue() {
  auto* text = GetComponent<engine::Text>();
  if (!text) return;
  text->SetText(DataManager::Instance()->GetLocalText(m_key).value_or(std::string()));
}
