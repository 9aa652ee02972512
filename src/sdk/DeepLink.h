#pragma once
#include <string>

#include "engine/core/MonoBehaviour.h"

namespace Zelk {

// Takes deep-link addresses from the deep-link plug-in and reports each new one as the
// tracking event "deeplink" (pair "link"); the last one is kept in the profile.
class DeepLink final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kPluginClass = "com.qorvin.deeplink.GetDeepLinkURI";

  void Awake() override;
  void Start() override;

  void ReceiveURI(const std::string& uri);
};

}  // namespace Zelk
