/*
 * Parses JSON text into either nlohmann document type and prints it back. Both Parse functions go
 * through ParseAs, which feeds the parser's events to CheckedSax; that forwards them to nlohmann's
 * DOM builder while counting depth and keeping the error text. The outcome is a Result, so callers
 * get either a document or a message.
 */
#include "engine/platform/Json.h"

namespace engine {
namespace {

// Builds the document like nlohmann's own DOM parser, but keeps the parse error's text (the
// non-throwing parse only says "discarded") and stops at an absurd nesting depth.
template <class J>
class CheckedSax {
 public:
  using number_integer_t = typename J::number_integer_t;
  using number_unsigned_t = typename J::number_unsigned_t;
  using number_float_t = typename J::number_float_t;
  using string_t = typename J::string_t;
  using binary_t = typename J::binary_t;

  // The builder writes straight into root, which must outlive this object; false turns off its
  // exceptions.
  explicit CheckedSax(J& root) : dom_(root, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
  bool string(string_t& v) { return dom_.string(v); }
  bool binary(binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
  bool key(string_t& k) { return dom_.key(k); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    // Keeps the first message and returns false to stop parsing.
    if (error_.empty()) error_ = ex.what();
    return false;
  }

  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  // Counts one opened object or array; the matching end event counts it down. With the limit at
  // 512, the 512th level is accepted and the 513th refused, before the builder sees it. Returning
  // false stops the parser without a parse_error call, so the message is set here.
  bool Enter() {
    if (++depth_ > Json::kMaxDepth) {
      error_ = "JSON nested deeper than " + std::to_string(Json::kMaxDepth) + " levels";
      return false;
    }
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<J> dom_;
  int depth_ = 0;
  std::string error_;
};

// Strict mode (true) rejects text after the document, and the final false rejects comments. On
// failure the half-built root is discarded.
template <class J>
Result<J> ParseAs(std::string_view text) {
  J root;
  CheckedSax<J> sax(root);
  const bool ok =
      J::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true, false);
  if (!ok || !sax.error().empty()) {
    return Result<J>::Failure(sax.error().empty() ? std::string("invalid JSON") : sax.error());
  }
  return root;
}

}  // namespace

Result<nlohmann::json> Json::Parse(std::string_view text) { return ParseAs<nlohmann::json>(text); }
Result<nlohmann::ordered_json> Json::ParseOrdered(std::string_view text) {
  return ParseAs<nlohmann::ordered_json>(text);
}

std::string Json::Dump(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}
std::string Json::Dump(const nlohmann::ordered_json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
