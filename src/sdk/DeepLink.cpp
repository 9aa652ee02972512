#include "sdk/DeepLink.h"

#include "analytics/LogServerManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/AndroidJavaClass.h"
#include "profile/SaveData.h"
#include "sdk/AdjustEventType.h"
#include "sdk/SDK.h"
#include "sdk/ZDebug.h"

namespace Zelk {

void DeepLink::Awake() {
  engine::Object::DontDestroyOnLoad(gameObject());
  RegisterMessageHandler("ReceiveURI", [this](const std::string& uri) { ReceiveURI(uri); });
}

void DeepLink::Start() {
  engine::AndroidJavaClass plugin(kPluginClass);
  plugin.CallStatic("start", gameObject()->name());
}

void DeepLink::ReceiveURI(const std::string& uri) {
  // The engine's log is always on here; the line below is what support reads.
  ZDebug::Log("收到DeepLink回调", uri);
  SaveData& profile = SaveData::Instance();
  if (uri.empty() || uri == profile.DeepLinkUri) return;
  const ZTrackPairs pairs{{"link", uri}};
  if (LogServerManager* log = LogServerManager::Instance()) {
    log->AdjustEvent(AdjustEventType::deeplink, pairs);
  } else if (SDK* sdk = SDK::Instance()) {
    // No event log client in this run: the same event, straight to the tracking layer.
    sdk->LOG(AdjustEventType::deeplink, pairs);
  }
  // Written with the profile's next save.
  profile.DeepLinkUri = uri;
}

}  // namespace Zelk
