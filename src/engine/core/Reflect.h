#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Object;

// What a serialized field holds. Enums are reflected as Int; lists as List with an element view.
enum class FieldKind { Bool, Int, Int64, Float, Double, String, Vector2, Vector3, Quaternion, Color, Handle, List };

// A typed view of one field of a component, made by Reflector::Field. It points into the
// component; it is only valid while the component lives and during one Reflect pass.
struct FieldRef {
  FieldKind kind = FieldKind::Int;
  void* ptr = nullptr;
  // Int fields: the size of the underlying integer or enum (1, 2, 4, 8 bytes) and signedness.
  uint8_t intSize = 4;
  bool intSigned = true;
  bool isEnum = false;
  // Handle fields: whether an object can be stored in it (a dynamic_cast to the handle's type).
  bool (*accepts)(Object*) = nullptr;
  // List fields.
  size_t (*listSize)(void* list) = nullptr;
  void (*listResize)(void* list, size_t n) = nullptr;
  FieldRef (*listElement)(void* list, size_t i) = nullptr;

  [[nodiscard]] int64_t GetInt() const;
  void SetInt(int64_t v) const;
  [[nodiscard]] HandleBase& handle() const { return *static_cast<HandleBase*>(ptr); }

  template <class T>
  static FieldRef Make(T& value);
};

// Visits the serialized fields of a component, the way the editor's serialization would.
// Components override `Reflect(Reflector&)` and call `r.Field("name", member)` for each field.
class Reflector {
 public:
  virtual ~Reflector() = default;
  virtual void Visit(std::string_view name, const FieldRef& field) = 0;

  template <class T>
  void Field(std::string_view name, T& value) {
    Visit(name, FieldRef::Make(value));
  }
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};
}  // namespace detail

template <class T>
FieldRef FieldRef::Make(T& value) {
  FieldRef f;
  f.ptr = &value;
  if constexpr (std::is_same_v<T, bool>) {
    f.kind = FieldKind::Bool;
  } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
    f.kind = sizeof(T) == 8 ? FieldKind::Int64 : FieldKind::Int;
    f.intSize = sizeof(T);
    using Raw = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    f.intSigned = std::is_signed_v<Raw>;
    f.isEnum = std::is_enum_v<T>;
  } else if constexpr (std::is_same_v<T, float>) {
    f.kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<T, double>) {
    f.kind = FieldKind::Double;
  } else if constexpr (std::is_same_v<T, std::string>) {
    f.kind = FieldKind::String;
  } else if constexpr (std::is_same_v<T, Vector2>) {
    f.kind = FieldKind::Vector2;
  } else if constexpr (std::is_same_v<T, Vector3>) {
    f.kind = FieldKind::Vector3;
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    f.kind = FieldKind::Quaternion;
  } else if constexpr (std::is_same_v<T, Color>) {
    f.kind = FieldKind::Color;
  } else if constexpr (detail::IsHandle<T>::value) {
    using Target = typename detail::IsHandle<T>::Target;
    f.kind = FieldKind::Handle;
    f.accepts = [](Object* o) { return o == nullptr || dynamic_cast<Target*>(o) != nullptr; };
  } else if constexpr (detail::IsVector<T>::value) {
    using E = typename detail::IsVector<T>::Element;
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> cannot be reflected; use vector<int>");
    f.kind = FieldKind::List;
    f.listSize = [](void* l) { return static_cast<T*>(l)->size(); };
    f.listResize = [](void* l, size_t n) { static_cast<T*>(l)->resize(n); };
    f.listElement = [](void* l, size_t i) { return FieldRef::Make((*static_cast<T*>(l))[i]); };
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be reflected");
  }
  return f;
}

// Copies the value of one field into another of the same kind (lists element by element).
void CopyField(const FieldRef& to, const FieldRef& from);

// Every field of a component as a flat list, in Reflect order.
struct CollectedField {
  std::string name;
  FieldRef ref;
};
class FieldCollector final : public Reflector {
 public:
  void Visit(std::string_view name, const FieldRef& field) override {
    fields.push_back({std::string(name), field});
  }
  std::vector<CollectedField> fields;
};

}  // namespace engine
