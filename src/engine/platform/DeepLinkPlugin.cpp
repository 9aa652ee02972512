/*
 * Hands deep links to a game object by name and holds back those that come before the name is
 * known. The "start" handler and Deliver share one state under a mutex: a link is either queued
 * there or posted to the main thread, where the object is looked up and sent the message.
 */
#include "engine/platform/DeepLinkPlugin.h"

#include <mutex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/AndroidJavaClass.h"

namespace engine {
namespace {

struct LinkState {
  std::mutex mutex;
  std::string receiver;  // empty until start
  std::vector<std::string> waiting;
};

LinkState& State() {
  static LinkState s;
  return s;
}

void PostToReceiver(const std::string& receiver, const std::string& uri) {
  // The object is looked up when the task runs, so it need not exist yet when the link is
  // delivered.
  MainThreadQueue::Post([receiver, uri] {
    GameObject* target = GameObject::Find(receiver);
    if (!target) {
      Log::Error("DeepLink: no object named {} to receive {}", receiver, uri);
      return;
    }
    target->SendMessage("ReceiveURI", uri);
  });
}

}  // namespace

void DeepLinkPlugin::Register() {
  AndroidJavaClass::RegisterPlugin(
      kClassName,
      [](const std::string& method, const std::vector<std::string>& args) -> std::optional<std::string> {
        if (method != "start" || args.size() != 1) return std::nullopt;
        std::vector<std::string> waiting;
        {
          LinkState& s = State();
          std::lock_guard lock(s.mutex);
          s.receiver = args[0];
          // Naming the receiver and taking the queue happen under one lock, so a link cannot slip
          // into the queue between the two and be left there.
          waiting.swap(s.waiting);
        }
        for (const std::string& uri : waiting) PostToReceiver(args[0], uri);
        return std::string();
      });
}

void DeepLinkPlugin::Deliver(const std::string& uri) {
  std::string receiver;
  {
    LinkState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.receiver.empty()) {
      s.waiting.push_back(uri);
      return;
    }
    receiver = s.receiver;
  }
  PostToReceiver(receiver, uri);
}

std::string DeepLinkPlugin::receiverName() {
  LinkState& s = State();
  std::lock_guard lock(s.mutex);
  return s.receiver;
}

void DeepLinkPlugin::Reset() {
  LinkState& s = State();
  std::lock_guard lock(s.mutex);
  s.receiver.clear();
  s.waiting.clear();
}

}  // namespace engine
