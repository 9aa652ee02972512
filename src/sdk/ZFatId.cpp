/*
 * Keeps device identifiers in a map keyed by kind and converts them, and the attribution record,
 * to and from JSON. UpdateFromJson passes each string it finds through UpdateId, so a parsed text
 * can add or replace ids but does not remove one. ToJson writes the same names the reader looks
 * up, so the two must change together.
 */
#include "sdk/ZFatId.h"

#include <nlohmann/json.hpp>

#include "sdk/ZDebug.h"

namespace Zelk {

// These names are the JSON keys, so renaming one makes ids stored under the old name unreadable.
const char* ZIdName(ZIdEnum kind) {
  switch (kind) {
    case ZIdEnum::DEVICEID:
      return "deviceid";
    case ZIdEnum::ANDROIDID:
      return "androidid";
    case ZIdEnum::IDFV:
      return "idfv";
    case ZIdEnum::USERID:
      return "userid";
    case ZIdEnum::GAID:
      return "gaid";
    case ZIdEnum::IDFA:
      return "idfa";
  }
  return "unknown";
}

ZFatId& ZFatId::UpdateId(ZIdEnum name, const std::string& id) {
  if (id.empty()) return *this;
  FatId[name] = ZId{id, ZIdName(name)};
  return *this;
}

bool ZFatId::HasId(ZIdEnum name) const { return FatId.count(name) > 0; }

std::optional<std::string> ZFatId::GetId(ZIdEnum name) const {
  auto it = FatId.find(name);
  if (it == FatId.end()) return std::nullopt;
  return it->second.ID;
}

std::vector<ZId> ZFatId::GetIdList() const {
  std::vector<ZId> list;
  for (const auto& [kind, id] : FatId) list.push_back(id);
  return list;
}

bool ZFatId::Merge(const ZFatId& fatId) {
  bool took = false;
  for (const auto& [kind, id] : fatId.FatId) {
    auto it = FatId.find(kind);
    // Only the ID is compared, not the Name. Holding gaid "a" and merging gaid "b" replaces it and
    // returns true; merging the same record again returns false.
    if (it == FatId.end() || it->second.ID != id.ID) {
      FatId[kind] = id;
      took = true;
    }
  }
  return took;
}

bool ZFatId::UpdateFromJson(const std::string& json) {
  ZDebug::Log("fatid:", json);
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // line tests.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  for (ZIdEnum kind : kAllIdKinds) {
    auto it = doc.find(ZIdName(kind));
    if (it != doc.end() && it->is_string()) UpdateId(kind, it->get<std::string>());
  }
  // True means the text was an object, even one without a known id, such as {}.
  return true;
}

std::string ZFatId::ToJson() const {
  // ordered_json keeps insertion order, where plain json would sort the members by name. Starting
  // from object() makes an empty record print as {} and not null.
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (ZIdEnum kind : kAllIdKinds) {
    if (auto it = FatId.find(kind); it != FatId.end()) doc[ZIdName(kind)] = it->second.ID;
  }
  return doc.dump();
}

std::string ZAttributionData::ToJson() const {
  nlohmann::ordered_json doc;
  doc["network"] = network;
  return doc.dump();
}

std::optional<ZAttributionData> ZAttributionData::FromJson(const std::string& json) {
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  auto it = doc.find("network");
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  return ZAttributionData{it->get<std::string>()};
}

}  // namespace Zelk
