#pragma once
#include <string>

namespace engine {

// The desktop stand-in for the Android deep-link plug-in "com.qorvin.deeplink.GetDeepLinkURI".
// Its static "start(objectName)" names the object to receive links; every link delivered (from
// --deeplink or the automation protocol) reaches that object as SendMessage("ReceiveURI", uri)
// on the main thread. Links that arrive before "start" wait for it.
class DeepLinkPlugin final {
 public:
  static constexpr const char* kClassName = "com.qorvin.deeplink.GetDeepLinkURI";

  // Registers the plug-in with AndroidJavaClass (done automatically on first use of the bridge).
  static void Register();
  // Any thread.
  static void Deliver(const std::string& uri);
  [[nodiscard]] static std::string receiverName();
  // Forgets the receiver and queued links (tests).
  static void Reset();
};

}  // namespace engine
