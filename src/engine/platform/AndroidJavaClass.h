#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Calls of static methods on an Android class by name. On the desktop each class is a plug-in
// registered here; the deep-link plug-in is built in. An unknown class or method logs an error
// and answers an empty text.
class AndroidJavaClass final {
 public:
  // Answers a call, or nullopt when the class has no such method.
  using Handler = std::function<std::optional<std::string>(const std::string& method,
                                                           const std::vector<std::string>& args)>;

  explicit AndroidJavaClass(std::string className);

  [[nodiscard]] const std::string& className() const { return className_; }
  [[nodiscard]] bool exists() const;

  std::string CallStatic(const std::string& method, const std::vector<std::string>& args);
  template <class... Args>
  std::string CallStatic(const std::string& method, const Args&... args) {
    return CallStatic(method, std::vector<std::string>{ToArg(args)...});
  }

  static void RegisterPlugin(const std::string& className, Handler handler);
  static void UnregisterPlugin(const std::string& className);

 private:
  static std::string ToArg(const std::string& s) { return s; }
  static std::string ToArg(std::string_view s) { return std::string(s); }
  static std::string ToArg(const char* s) { return s ? std::string(s) : std::string(); }
  static std::string ToArg(bool b) { return b ? "true" : "false"; }
  template <class T>
  static std::string ToArg(const T& v) {
    return std::to_string(v);
  }

  std::string className_;
};

}  // namespace engine
