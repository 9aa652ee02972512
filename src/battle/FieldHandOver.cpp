/*
 * Finds components by class name and reads or copies their fields through reflection, so the
 * caller needs no class definition.
 */
#include "battle/FieldHandOver.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

engine::Component* FieldHandOver::FindByTypeName(const engine::GameObject& go, std::string_view typeName) {
  for (const auto& c : go.components()) {
    // A component awaiting destruction is passed over, so its replacement of the same class can be
    // found.
    if (!c->IsMarkedForDestroy() && c->TypeName() == typeName) return c.get();
  }
  return nullptr;
}

namespace {

// The result points into the collector and is valid only while that collector lives unchanged.
const engine::CollectedField* Find(const engine::FieldCollector& fields, std::string_view name) {
  for (const auto& f : fields.fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

}  // namespace

int FieldHandOver::Copy(engine::Component& from, engine::Component& to, std::initializer_list<std::string_view> names) {
  engine::FieldCollector source;
  engine::FieldCollector target;
  from.Reflect(source);
  to.Reflect(target);
  int copied = 0;
  for (std::string_view name : names) {
    const engine::CollectedField* s = Find(source, name);
    const engine::CollectedField* t = Find(target, name);
    if (!s || !t || s->ref.kind != t->ref.kind) continue;
    // Equal kinds are not enough for handles: the target field must also accept the object. A
    // refused field keeps its value and is not counted.
    if (t->ref.kind == engine::FieldKind::Handle && !t->ref.accepts(s->ref.handle().GetObject())) continue;
    engine::CopyField(t->ref, s->ref);
    ++copied;
  }
  return copied;
}

engine::Object* FieldHandOver::HandleField(engine::Component& c, std::string_view name) {
  engine::FieldCollector fields;
  c.Reflect(fields);
  const engine::CollectedField* f = Find(fields, name);
  if (!f || f->ref.kind != engine::FieldKind::Handle) return nullptr;
  return f->ref.handle().GetObject();
}
