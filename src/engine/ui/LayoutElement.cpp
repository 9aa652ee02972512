/*
 * Hands the ignore flag, the six size overrides and the priority to the reflector after the base
 * fields; the size names leave out the members' Value suffix.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Reflect.h"

namespace engine {

void LayoutElement::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("ignoreLayout", ignoreLayout);
  r.Field("minWidth", minWidthValue);
  r.Field("minHeight", minHeightValue);
  r.Field("preferredWidth", preferredWidthValue);
  r.Field("preferredHeight", preferredHeightValue);
  r.Field("flexibleWidth", flexibleWidthValue);
  r.Field("flexibleHeight", flexibleHeightValue);
  r.Field("layoutPriority", priority);
}

}  // namespace engine
