/*
 * Routes static calls by class name to handlers kept in one process-wide, mutex-guarded table. An
 * object holds just the name and looks it up on each use, so plug-ins may come and go after it is
 * made.
 */
#include "engine/platform/AndroidJavaClass.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/DeepLinkPlugin.h"

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, AndroidJavaClass::Handler> plugins;
  bool builtinsAdded = false;
};

Registry& Plugins() {
  static Registry r;
  return r;
}

// The flag is set before registering and the lock is released first: a RegisterPlugin call made
// from Register() comes back here, must return at once, and then takes the same non-recursive
// mutex.
void EnsureBuiltins() {
  Registry& r = Plugins();
  {
    std::lock_guard lock(r.mutex);
    if (r.builtinsAdded) return;
    r.builtinsAdded = true;
  }
  DeepLinkPlugin::Register();
}

}  // namespace

AndroidJavaClass::AndroidJavaClass(std::string className) : className_(std::move(className)) {
  EnsureBuiltins();
}

bool AndroidJavaClass::exists() const {
  Registry& r = Plugins();
  std::lock_guard lock(r.mutex);
  return r.plugins.count(className_) != 0;
}

std::string AndroidJavaClass::CallStatic(const std::string& method, const std::vector<std::string>& args) {
  // A copy, so the handler stays alive during the call even if it is replaced or unregistered
  // meanwhile.
  Handler handler;
  {
    Registry& r = Plugins();
    std::lock_guard lock(r.mutex);
    auto it = r.plugins.find(className_);
    if (it != r.plugins.end()) handler = it->second;
  }
  // Also true for a class registered with an empty function.
  if (!handler) {
    Log::Error("AndroidJavaClass: class {} not found (calling {})", className_, method);
    return {};
  }
  // Outside the lock: a plug-in may register others or call back into the bridge.
  std::optional<std::string> answer = handler(method, args);
  if (!answer) {
    Log::Error("AndroidJavaClass: no static method {} with {} argument(s) in {}", method, args.size(),
               className_);
    return {};
  }
  return *answer;
}

void AndroidJavaClass::RegisterPlugin(const std::string& className, Handler handler) {
  EnsureBuiltins();
  Registry& r = Plugins();
  std::lock_guard lock(r.mutex);
  // A second registration under the same name replaces the first.
  r.plugins[className] = std::move(handler);
}

void AndroidJavaClass::UnregisterPlugin(const std::string& className) {
  Registry& r = Plugins();
  std::lock_guard lock(r.mutex);
  r.plugins.erase(className);
}

}  // namespace engine
