/*
 * Checks how the JSON helpers behave at their edges. Parsing returns a result holding either a
 * document or an error text, dumping copes with text that is not valid UTF-8, and the typed
 * getters return the caller's fallback when a member is absent or of the wrong kind. Plain and
 * ordered documents go through the same helpers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Json.h"

using engine::Json;

TEST(Json, ParsesDocumentsAndReportsErrors) {
  auto ok = Json::Parse(R"({"code":200,"data":[{"game_name":"A:B"}]})");
  ASSERT_TRUE(ok.ok()) << ok.error();
  EXPECT_EQ((*ok)["data"][0]["game_name"], "A:B");

  // Besides plain syntax errors the list holds text after a complete document, which must not be
  // dropped silently.
  const char* bad[] = {"",
                       "{",
                       "{\"a\":}",
                       "[1,2,]",
                       "{\"a\":1} trailing",
                       "nul",
                       "{'a':1}",
                       "\"\xff\xfe\"",  // not UTF-8
                       "{\"a\":1}{\"b\":2}"};
  for (const char* text : bad) {
    auto r = Json::Parse(text);
    EXPECT_FALSE(r.ok()) << text;
    EXPECT_FALSE(r.error().empty()) << text;
  }
  // The message says where it went wrong, for the log.
  EXPECT_NE(Json::Parse("{\"a\":}").error().find("syntax error"), std::string::npos);
}

TEST(Json, RefusesAbsurdNesting) {
  // The brackets balance, so only the depth rule can refuse this text. The limit is inclusive:
  // kMaxDepth levels still parse, one more does not.
  std::string deep(Json::kMaxDepth + 1, '[');
  deep += std::string(Json::kMaxDepth + 1, ']');
  auto r = Json::Parse(deep);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error().find("deeper"), std::string::npos);
  std::string fine(Json::kMaxDepth, '[');
  fine += std::string(Json::kMaxDepth, ']');
  EXPECT_TRUE(Json::Parse(fine).ok());
  // A long flat document is not deep.
  std::string wide = "[";
  // 10001 small arrays at depth two. A depth count that did not come down at each closing bracket
  // would refuse this.
  for (int i = 0; i < 10000; ++i) wide += "[],";
  wide += "[]]";
  EXPECT_TRUE(Json::Parse(wide).ok());
}

TEST(Json, OrderedKeepsMemberOrder) {
  // The default nlohmann::json sorts its keys and would put alpha first.
  auto r = Json::ParseOrdered(R"({"zeta":1,"alpha":2,"mid":3})");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(Json::Dump(*r), R"({"zeta":1,"alpha":2,"mid":3})");
  nlohmann::ordered_json built;
  built["deviceid"] = "d";
  built["userid"] = "u";
  EXPECT_EQ(Json::Dump(built), R"({"deviceid":"d","userid":"u"})");
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfThrowing) {
  nlohmann::json j = {{"name", std::string("bad\xff")}};
  std::string out;
  EXPECT_NO_THROW(out = Json::Dump(j));
  // 0xFF cannot occur in UTF-8. It becomes U+FFFD, encoded as EF BF BD, where the library's
  // default dump would throw.
  EXPECT_EQ(out, "{\"name\":\"bad\xEF\xBF\xBD\"}");
  EXPECT_EQ(Json::Dump(nlohmann::json::parse("[1]"), 2), "[\n  1\n]");
}

TEST(Json, TypedGettersFallBackOnWrongTypes) {
  auto doc = Json::Parse(R"({
    "int": 42, "neg": -7, "whole": 3.0, "frac": 3.5, "big": 4294967296, "huge": 18446744073709551615,
    "text": "hello", "flag": true, "null": null, "list": [1], "obj": {"k": 1}
  })");
  ASSERT_TRUE(doc.ok());
  const auto& j = *doc;
  EXPECT_EQ(Json::GetInt(j, "int", -1), 42);
  EXPECT_EQ(Json::GetInt(j, "neg", -1), -7);
  // 3.0 has no fraction and is accepted as 3; 3.5 is refused, not cut down to 3.
  EXPECT_EQ(Json::GetInt(j, "whole", -1), 3);
  EXPECT_EQ(Json::GetInt(j, "frac", -1), -1);
  EXPECT_EQ(Json::GetInt(j, "big", -1), -1);  // beyond int
  EXPECT_EQ(Json::GetInt64(j, "big", -1), 4294967296LL);
  EXPECT_EQ(Json::GetInt64(j, "huge", -1), -1);
  for (const char* key : {"text", "flag", "null", "list", "obj", "missing"}) {
    EXPECT_EQ(Json::GetInt(j, key, -1), -1) << key;
    // "text" really is a string, so for that turn the number "int" is asked for instead.
    EXPECT_EQ(Json::GetString(j, key == std::string("text") ? "int" : key, "dflt"), "dflt") << key;
  }
  EXPECT_EQ(Json::GetString(j, "text"), "hello");
  EXPECT_TRUE(Json::GetBool(j, "flag"));
  // A non-zero number does not count as true.
  EXPECT_FALSE(Json::GetBool(j, "int"));
  EXPECT_FLOAT_EQ(Json::GetFloat(j, "frac"), 3.5f);
  EXPECT_FLOAT_EQ(Json::GetFloat(j, "int"), 42.0f);
  EXPECT_FLOAT_EQ(Json::GetFloat(j, "text", 9.0f), 9.0f);
  // Not an object at all.
  nlohmann::json array = nlohmann::json::array({1, 2});
  // "0" is a member name, not an index, so an array yields the fallback.
  EXPECT_EQ(Json::GetInt(array, "0", 5), 5);
  EXPECT_EQ(Json::Find(array, "x"), nullptr);
  // The ordered flavour works the same.
  auto ordered = Json::ParseOrdered(R"({"network":"organic"})");
  ASSERT_TRUE(ordered.ok());
  EXPECT_EQ(Json::GetString(*ordered, "network"), "organic");
}
