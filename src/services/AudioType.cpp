/*
 * Translates between AudioType values and their names through one table indexed by the
 * enumerator's number. AudioManager::Awake appends the name to "Audio/" to find the clip, so a
 * name here is also a resource path, and changing one means renaming its sound file. Inserting or
 * moving an entry without the same change in the enumeration shifts the sounds after it.
 */
#include "services/AudioType.h"

namespace {

// In enumeration order; the index is the member's value.
// clang-format off
constexpr std::array<std::string_view, kAudioTypeCount> kNames = {
    /*   0 */ "水果破碎", "盒子破碎", "玻璃破碎", "击中铁质物体", "击中木制物体", "手枪开火", "击中木板", "击中金属片", "击中水泥", "木头击中",
              "子弹击中杆子", "子弹击中铁板",
    /*  12 */ "主界面BGM", "蝙蝠", "切换",
    /*  15 */ "VO_1", "VO_2", "VO_3", "VO_4", "VO_5", "VO_6", "VO_7", "VO_8", "VO_9", "VO_10",
    /*  25 */ "VO_g1", "VO_g2", "VO_g3", "VO_g4", "VO_g5", "FINISH",
    /*  31 */ "胜利", "失败", "奖杯获得", "获得钱", "按钮点击", "星星达成", "Ready", "Go", "GetBullet", "RotatePrize",
    /*  41 */ "bgm", "爆炸", "RPG发射", "开炮", "爆头", "打死爆金币", "打雷", "打中子弹箱子", "奖励关音乐",
    /*  50 */ "Pistol01", "Pistol01_换弹", "Pistol02", "Pistol02_换弹", "Pistol02_瞄准", "Pistol03",
              "Pistol03_换弹", "Pistol04", "Pistol04_换弹",
    /*  59 */ "SMG01", "SMG01_换弹", "SMG02", "SMG02_换弹", "SMG03", "SMG03_换弹", "SMG04", "SMG04_换弹",
    /*  67 */ "ShotGun01", "ShotGun01_换弹", "ShotGun01_上膛", "ShotGun02", "ShotGun02_换弹",
              "ShotGun02_上膛", "ShotGun03", "ShotGun03_换弹", "ShotGun03_上膛", "ShotGun04",
              "ShotGun04_换弹", "ShotGun04_上膛", "ShotGun05", "ShotGun05_换弹", "ShotGun05_上膛",
    /*  82 */ "SR01", "SR01_换弹", "SR01_上膛", "SR02", "SR02_换弹", "SR02_上膛", "SR03", "SR03_换弹",
              "SR03_上膛", "SR04", "SR04_换弹", "SR04_上膛", "SR05", "SR05_换弹", "SR05_上膛",
    /*  97 */ "名次", "购买", "死亡", "GlassBroken", "win", "危险",
};
// clang-format on

}  // namespace

// A value outside the table gives an empty view instead of reading past the array; value 50 gives
// "Pistol01".
std::string_view AudioTypeName(AudioType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kAudioTypeCount ? kNames[static_cast<size_t>(i)] : std::string_view();
}

// Scans from the front for an exact, case-sensitive match: "win" gives 101, while "Win" gives
// nullopt.
std::optional<AudioType> AudioTypeFromName(std::string_view name) {
  for (int i = 0; i < kAudioTypeCount; ++i) {
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<AudioType>(i);
  }
  return std::nullopt;
}
