#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

// Factories of component types by their dynamic type, so a clone can make a component of the
// same type as the original. Types register themselves the first time AddComponent<T> is used.
class ComponentRegistry final {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  template <class T>
  static void Register() {
    static const bool once = (Add(typeid(T), [] { return std::unique_ptr<Component>(new T()); }), true);
    (void)once;
  }
  static void Add(const std::type_info& type, Factory factory);
  [[nodiscard]] static std::unique_ptr<Component> Create(const std::type_info& type);
  [[nodiscard]] static bool Has(const std::type_info& type);
  // Registered type whose name (as TypeNameOf shows it) is `name`, for the automation protocol.
  [[nodiscard]] static const std::type_info* FindByName(const std::string& name);
};

}  // namespace engine
