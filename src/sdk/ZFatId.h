#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zelk {

// The kinds of device identifier.
enum class ZIdEnum { DEVICEID = 0, ANDROIDID = 1, IDFV = 2, USERID = 3, GAID = 4, IDFA = 5 };
inline constexpr ZIdEnum kAllIdKinds[] = {ZIdEnum::DEVICEID, ZIdEnum::ANDROIDID, ZIdEnum::IDFV,
                                          ZIdEnum::USERID,   ZIdEnum::GAID,      ZIdEnum::IDFA};
// The lower-case name of a kind ("deviceid", "gaid", ...).
[[nodiscard]] const char* ZIdName(ZIdEnum kind);

struct ZId {
  std::string ID;
  std::string Name;
  friend bool operator==(const ZId&, const ZId&) = default;
};

// The device's identifiers, at most one of each kind.
class ZFatId final {
 public:
  // An empty id changes nothing.
  ZFatId& UpdateId(ZIdEnum name, const std::string& id);
  [[nodiscard]] bool HasId(ZIdEnum name) const;
  [[nodiscard]] std::optional<std::string> GetId(ZIdEnum name) const;
  [[nodiscard]] std::vector<ZId> GetIdList() const;
  // Takes each kind `fatId` holds that this record lacks or holds differently; true when it
  // took anything.
  bool Merge(const ZFatId& fatId);
  // Reads the stored form: one string member per kind, by lower-case name; other members and
  // empty values are ignored. False (the record unchanged) when the text is not a JSON object.
  bool UpdateFromJson(const std::string& json);
  // The stored form, members in the order of ZIdEnum.
  [[nodiscard]] std::string ToJson() const;

  std::map<ZIdEnum, ZId> FatId;
};

// The install attribution.
struct ZAttributionData {
  std::string network;
  [[nodiscard]] std::string ToJson() const;
  // Null when the text is not an object with a string member "network".
  [[nodiscard]] static std::optional<ZAttributionData> FromJson(const std::string& json);
};

}  // namespace Zelk
