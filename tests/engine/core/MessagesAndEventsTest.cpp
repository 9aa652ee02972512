/*
 * Checks which objects can be found by name or path, which components receive a sent message, and
 * which scripts hear application events. Lookups and broadcasts must follow the active state of
 * the whole parent chain, and a broadcast must survive handlers that destroy or create its
 * receivers. Messages go to handlers registered by name on components, while application events
 * are sent by the engine and show up in the probes' journal.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

using namespace engine;
using coretest::Calls;
using coretest::Probe;

namespace {

class MessagesAndEventsTest : public coretest::CoreTest {};

TEST_F(MessagesAndEventsTest, GameObjectFindSkipsInactiveObjectsTransformFindDoesNot) {
  GameObject* root = GameObject::Create("Root");
  GameObject* hidden = GameObject::Create("Hidden", root->transform());
  GameObject* leaf = GameObject::Create("Leaf", hidden->transform());
  GameObject* sleepingRoot = GameObject::Create("SleepingRoot");
  sleepingRoot->SetActive(false);
  hidden->SetActive(false);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(GameObject::Find("Leaf"), nullptr) << "active itself, but under an inactive parent";
  EXPECT_EQ(GameObject::Find("Root/Hidden/Leaf"), nullptr);
  EXPECT_EQ(GameObject::Find("SleepingRoot"), nullptr);
  EXPECT_EQ(GameObject::Find("/Root"), root);
  EXPECT_EQ(root->transform()->Find("Hidden"), hidden->transform());
  EXPECT_EQ(root->transform()->Find("Hidden/Leaf"), leaf->transform());
  EXPECT_EQ(root->transform()->Find("Leaf"), nullptr) << "direct children and paths only";
  hidden->SetActive(true);
  EXPECT_EQ(GameObject::Find("Leaf"), leaf);
  EXPECT_EQ(GameObject::Find("Root/Hidden/Leaf"), leaf);
  // The mark alone does not hide the object; both kinds of lookup lose it once Step has run the
  // flush.
  Object::Destroy(leaf);
  EXPECT_EQ(GameObject::Find("Leaf"), leaf) << "marked objects are found until the flush";
  Step();
  EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
  EXPECT_EQ(root->transform()->Find("Hidden/Leaf"), nullptr);
}

TEST_F(MessagesAndEventsTest, SendMessageReachesEveryHandlerOrLogsThatNoneDid) {
  Probe* a = Spawn("a");
  Probe* b = a->gameObject()->AddComponent<Probe>();
  Calls got;
  a->RegisterMessageHandler("ReceiveURI", [&](const std::string& arg) { got.push_back("a:" + arg); });
  b->RegisterMessageHandler("ReceiveURI", [&](const std::string& arg) { got.push_back("b:" + arg); });
  // One handler is enough for a true result, yet the call goes on to the remaining components, in
  // the order they were added.
  EXPECT_TRUE(a->gameObject()->SendMessage("ReceiveURI", "x://1"));
  EXPECT_EQ(got, (Calls{"a:x://1", "b:x://1"}));
  EXPECT_TRUE(errorLines.empty());
  EXPECT_FALSE(a->gameObject()->SendMessage("Nobody"));
  EXPECT_TRUE(Logged("SendMessage Nobody has no receiver!"));
}

TEST_F(MessagesAndEventsTest, ApplicationEventsReachOnlyActiveEnabledScripts) {
  Spawn("on");
  Spawn("disabled")->SetEnabled(false);
  Spawn("inactive")->gameObject()->SetActive(false);
  Probe* parent = Spawn("parentOff");
  Spawn("underInactive", parent->transform());
  parent->gameObject()->SetActive(false);
  // Loading the prefab creates a template with a Probe of its own. It is not part of the scene, so
  // "template" must be missing from the journal below.
  Resources::RegisterPrefab("Tests/MessagesAndEvents/Template", [] {
    auto root = GameObject::CreateTemplate("Template");
    root->AddComponent<Probe>()->id = "template";
    return root;
  });
  (void)Resources::LoadPrefab("Tests/MessagesAndEvents/Template");
  // Lets the first frame's Start and Update calls pass, so that after the clear the journal holds
  // application events only.
  Step();
  journal.clear();
  // The flag picks the entry: focus false gives Blur and true gives Focus, pause true gives Pause
  // and false gives Resume.
  engine().SendApplicationFocus(false);
  engine().SendApplicationPause(true);
  engine().SendApplicationPause(false);
  engine().SendApplicationFocus(true);
  engine().SendApplicationQuit();
  EXPECT_EQ(journal, (Calls{"on.Blur", "on.Pause", "on.Resume", "on.Focus", "on.Quit"}));
}

TEST_F(MessagesAndEventsTest, AnEventHandlerMayDestroyOrCreateObjects) {
  Probe* first = Spawn("first");
  Probe* second = Spawn("second");
  Spawn("third");
  Handle<Probe> secondH(second);
  // Runs while the engine is still handing out the event, so it removes a receiver whose turn is
  // yet to come and adds one that was not there at the start.
  first->onEvent = [secondH](Probe&) {
    if (secondH) Object::DestroyImmediate(secondH->gameObject());
    auto* n = GameObject::Create("newcomer")->AddComponent<Probe>();
    n->id = "newcomer";
  };
  Step();
  journal.clear();
  engine().SendApplicationPause(true);
  EXPECT_FALSE(secondH);
  EXPECT_EQ(Count("first.Pause"), 1);
  EXPECT_EQ(Count("second.Pause"), 0) << "destroyed before its turn";
  EXPECT_EQ(Count("third.Pause"), 1);
  EXPECT_EQ(Count("newcomer.Pause"), 0) << "made during the event";
  // Missing the event does not keep the newcomer out of the normal lifecycle: it starts in the
  // next frame.
  Step();
  EXPECT_EQ(Count("newcomer.Start"), 1);
}

}  // namespace
