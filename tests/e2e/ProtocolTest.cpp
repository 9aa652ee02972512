/*
 * Talks to a running game through its request lines and checks the replies. One test sends valid
 * requests, then a table of broken or impossible ones, and ends with a normal quit to show that
 * the errors left the game working. The other plays the same script twice with one seed and
 * compares the whole transcripts.
 */
#include <gtest/gtest.h>

#include "e2e/GameProcess.h"

using nlohmann::json;

namespace {

TEST(ProtocolTest, AnswersEveryRequestAndReportsErrorsAsReplies) {
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--seed", "1"});
  json hello = game.Send("hello");
  EXPECT_TRUE(hello["ok"].get<bool>());
  EXPECT_EQ(hello["data"]["name"], "tarnwick");

  json step = game.Send("step", {{"frames", 30}});
  ASSERT_TRUE(step["ok"].get<bool>());
  json state = game.Send("state");
  EXPECT_GT(state["data"]["frame"].get<int>(), 30);
  // Expects 31 frames at 60 per second, about 0.517 s; the tolerance of 0.02 lets the count be off
  // by one frame.
  EXPECT_NEAR(state["data"]["time"].get<double>(), 31 / 60.0, 0.02);

  struct Case {
    std::string request;
    std::string code;
  };
  // A missing object gives objectNotFound to get but timeout to waitFor, which keeps looking for
  // its 5 frames.
  const std::vector<Case> bad = {
      {"not json", "badRequest"},
      {R"({"id":9,"cmd":"fly"})", "badRequest"},
      {R"({"id":9,"args":{}})", "badRequest"},
      {R"({"id":9,"cmd":"get","args":{"path":"Nowhere"}})", "objectNotFound"},
      {R"({"id":9,"cmd":"step","args":{"frames":-3}})", "badRequest"},
      {R"({"id":9,"cmd":"waitFor","args":{"path":"Nowhere","frames":5}})", "timeout"},
      {R"({"id":9,"cmd":"step","args":{"seconds":1e300}})", "badRequest"},
      {R"({"id":9,"cmd":"step","args":{"frames":1.5}})", "badRequest"},
      {R"({"id":9,"cmd":"waitFor","args":{"path":"DataManager","property":"layer","greaterThan":"x"}})", "badRequest"},
      {R"({"id":9,"cmd":"find","args":{"limit":1e300}})", "badRequest"},
      {R"({"id":9,"cmd":"tree","args":{"depth":-1}})", "badRequest"},
      {R"({"id":9,"cmd":"get","args":{"path":"DataManager","property":5}})", "badRequest"},
  };
  for (const auto& c : bad) {
    // Parsing without exceptions turns a broken reply into a discarded value, so the failure can
    // name the request.
    json r = json::parse(game.SendRaw(c.request), nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << c.request;
    EXPECT_FALSE(r["ok"].get<bool>()) << c.request;
    EXPECT_EQ(r["error"]["code"], c.code) << c.request;
  }
  EXPECT_TRUE(game.Send("quit")["ok"].get<bool>());
  EXPECT_EQ(game.Finish(), 0);
}

TEST(ProtocolTest, SameSeedAndScriptGiveIdenticalReplies) {
  auto run = [] {
    // A fresh folder for each run keeps anything the first one saved from reaching the second.
    TempDir data;
    GameProcess game({"--data-dir", data.path(), "--seed", "7"});
    game.Send("hello");
    game.Send("step", {{"seconds", 2}});
    game.Send("tree");
    game.Send("state");
    game.Send("find", {{"name", "DontDestroy"}});
    game.Send("quit");
    game.Finish();
    return game.transcript();
  };
  const auto first = run();
  const auto second = run();
  // Two empty transcripts would compare equal and prove nothing.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

}  // namespace
