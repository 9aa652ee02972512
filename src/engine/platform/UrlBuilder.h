#pragma once
#include <string>
#include <string_view>

namespace engine {

// Builds a request address from a base and query parameters. Keys and values are
// percent-encoded (everything but RFC 3986's unreserved characters), so a value can never add a
// parameter or change the path.
//   UrlBuilder(endpoint + "adjust/onelink_click").Add("ifa", adid).Add("os", "android").str()
class UrlBuilder final {
 public:
  explicit UrlBuilder(std::string base);

  UrlBuilder& Add(std::string_view key, std::string_view value);
  UrlBuilder& Add(std::string_view key, long long value);

  [[nodiscard]] const std::string& str() const { return url_; }
  operator const std::string&() const { return url_; }

  // Percent-encoding of one query component.
  [[nodiscard]] static std::string Encode(std::string_view text);

 private:
  std::string url_;
  bool hasQuery_ = false;
};

}  // namespace engine
