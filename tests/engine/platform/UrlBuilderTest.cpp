/*
 * Compares UrlBuilder's percent-encoding and its assembled query strings with exact expected text,
 * including addresses that already carry part of a query.
 */
#include <gtest/gtest.h>

#include "engine/platform/UrlBuilder.h"

using engine::UrlBuilder;

TEST(UrlBuilder, EncodesEverythingButUnreserved) {
  // Escaping works byte by byte on UTF-8, so each of the two Chinese characters becomes three
  // escapes. A space becomes %20, and a literal plus is escaped too.
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"a&b=c", "a%26b%3Dc"},
      {"x?y#z/", "x%3Fy%23z%2F"},
      {"100%", "100%25"},
      {"+", "%2B"},
      {"猎人", "%E7%8C%8E%E4%BA%BA"},
      {std::string("\0\n", 2), "%00%0A"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UrlBuilder::Encode(in), out) << in;
}

TEST(UrlBuilder, BuildsQueries) {
  EXPECT_EQ(UrlBuilder("https://h/adjust/cache_cross_video")
                .Add("ifa", "abc-123")
                .Add("app_name", "Hunt & Shoot")
                .Add("os", "android")
                .str(),
            "https://h/adjust/cache_cross_video?ifa=abc-123&app_name=Hunt%20%26%20Shoot&os=android");
  // A value cannot add a parameter of its own.
  EXPECT_EQ(UrlBuilder("https://h/p").Add("ifa", "x&campaign=reward").str(),
            "https://h/p?ifa=x%26campaign%3Dreward");
  // The separator depends on how the address ends: "?" starts a query, "&" continues one, and
  // nothing is added after a trailing "?" or "&".
  EXPECT_EQ(UrlBuilder("https://h/p?a=1").Add("b", 2).str(), "https://h/p?a=1&b=2");
  EXPECT_EQ(UrlBuilder("https://h/p?").Add("b", "2").str(), "https://h/p?b=2");
  EXPECT_EQ(UrlBuilder("https://h/p?a=1&").Add("b", "2").str(), "https://h/p?a=1&b=2");
  EXPECT_EQ(UrlBuilder("https://h/p").str(), "https://h/p");
}
