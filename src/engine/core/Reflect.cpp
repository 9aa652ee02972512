/*
 * Reads, writes and copies fields through untyped pointers, trusting the kind, size and signedness
 * stored in each FieldRef. CopyField picks the type from the kind, routes integers through GetInt
 * and SetInt, and calls itself for list elements.
 */
#include "engine/core/Reflect.h"

#include <cstring>

namespace engine {

int64_t FieldRef::GetInt() const {
  switch (intSize) {
    // Each branch widened on its own: a mixed signed/unsigned ternary would turn -2 into 4294967294.
    case 1: return intSigned ? int64_t{*static_cast<int8_t*>(ptr)} : int64_t{*static_cast<uint8_t*>(ptr)};
    case 2: return intSigned ? int64_t{*static_cast<int16_t*>(ptr)} : int64_t{*static_cast<uint16_t*>(ptr)};
    case 4: return intSigned ? int64_t{*static_cast<int32_t*>(ptr)} : int64_t{*static_cast<uint32_t*>(ptr)};
    default: return *static_cast<int64_t*>(ptr);
  }
}

void FieldRef::SetInt(int64_t v) const {
  switch (intSize) {
    // Narrowing keeps the low bits, so the signed cast serves unsigned fields too: 200 is stored
    // as -56, the same byte, and GetInt reads it back as 200 when intSigned is false.
    case 1: *static_cast<int8_t*>(ptr) = static_cast<int8_t>(v); break;
    case 2: *static_cast<int16_t*>(ptr) = static_cast<int16_t>(v); break;
    case 4: *static_cast<int32_t*>(ptr) = static_cast<int32_t>(v); break;
    default: *static_cast<int64_t*>(ptr) = v; break;
  }
}

void CopyField(const FieldRef& to, const FieldRef& from) {
  // On a kind mismatch the target keeps its old value.
  if (to.kind != from.kind) return;
  switch (from.kind) {
    case FieldKind::Bool: *static_cast<bool*>(to.ptr) = *static_cast<bool*>(from.ptr); break;
    case FieldKind::Int:
    case FieldKind::Int64: to.SetInt(from.GetInt()); break;
    case FieldKind::Float: *static_cast<float*>(to.ptr) = *static_cast<float*>(from.ptr); break;
    case FieldKind::Double: *static_cast<double*>(to.ptr) = *static_cast<double*>(from.ptr); break;
    case FieldKind::String: *static_cast<std::string*>(to.ptr) = *static_cast<std::string*>(from.ptr); break;
    case FieldKind::Vector2: *static_cast<Vector2*>(to.ptr) = *static_cast<Vector2*>(from.ptr); break;
    case FieldKind::Vector3: *static_cast<Vector3*>(to.ptr) = *static_cast<Vector3*>(from.ptr); break;
    case FieldKind::Quaternion:
      *static_cast<Quaternion*>(to.ptr) = *static_cast<Quaternion*>(from.ptr);
      break;
    case FieldKind::Color: *static_cast<Color*>(to.ptr) = *static_cast<Color*>(from.ptr); break;
    // Copies the reference, not the object, so both fields then point at the same one.
    case FieldKind::Handle: to.handle() = from.handle(); break;
    case FieldKind::List: {
      const size_t n = from.listSize(from.ptr);
      // Resizing comes first so that each target element exists, and element refs are fetched
      // afterwards because a resize may move the storage.
      to.listResize(to.ptr, n);
      for (size_t i = 0; i < n; ++i) CopyField(to.listElement(to.ptr, i), from.listElement(from.ptr, i));
      break;
    }
  }
}

}  // namespace engine
