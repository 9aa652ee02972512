/*
 * Keeps one process-wide table that maps a component's dynamic type to its factory and its short
 * name to its type. Add fills both maps, and the lookups give null or false for a type or name
 * never added. Table access goes through one mutex.
 */
#include "engine/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {
namespace {
struct Table {
  std::mutex mutex;
  std::unordered_map<std::type_index, ComponentRegistry::Factory> factories;
  std::unordered_map<std::string, const std::type_info*> byName;
};
Table& T() {
  static Table t;
  return t;
}
}  // namespace

std::string TypeNameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Strip namespaces: "engine::Image" → "Image", "Zelk::ZAdMgrEx" → "ZAdMgrEx".
  const size_t lt = name.find('<');
  // Searching back from the first '<' ignores namespaces inside template arguments:
  // "engine::Box<a::B>" becomes "Box<a::B>".
  const size_t sep = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
  if (sep != std::string::npos) name = name.substr(sep + 2);
  return name;
}

void ComponentRegistry::Add(const std::type_info& type, Factory factory) {
  auto& t = T();
  std::lock_guard lock(t.mutex);
  t.factories[type] = factory;
  // emplace keeps the first type when two share a short name, whereas the factory above is
  // overwritten.
  t.byName.emplace(TypeNameOf(type), &type);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::type_info& type) {
  Factory f = nullptr;
  {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    auto it = t.factories.find(type);
    if (it != t.factories.end()) f = it->second;
  }
  // Called after the lock is released, so a constructor that registers another type does not
  // deadlock on the mutex.
  return f ? f() : nullptr;
}

bool ComponentRegistry::Has(const std::type_info& type) {
  auto& t = T();
  std::lock_guard lock(t.mutex);
  return t.factories.count(type) != 0;
}

const std::type_info* ComponentRegistry::FindByName(const std::string& name) {
  auto& t = T();
  std::lock_guard lock(t.mutex);
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second;
}

}  // namespace engine
