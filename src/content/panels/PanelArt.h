#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

// Interface pictures drawn in code and cached for the run: the country flags, the prize wheel,
// the cracked glass, and icons the shared shapes do not have.
namespace content::panels {

struct FlagInfo {
  const char* code;  // ISO 3166 alpha-2
  const char* name;  // English name
};

// The countries of the flag list, by index.
[[nodiscard]] const std::vector<FlagInfo>& Countries();
// The flag of country `index` (a 3:2 picture); null past the list.
[[nodiscard]] std::shared_ptr<engine::Sprite> Flag(size_t index);

// The prize wheel: seven segments, segment k covering k × 51.42° onwards, clockwise from the top
// of the unturned picture (the wheel turns counter-clockwise, so the pointer at the top then
// passes the segments in order).
[[nodiscard]] std::shared_ptr<engine::Sprite> Wheel();
// Cracks radiating from a point of impact, white on transparent.
[[nodiscard]] std::shared_ptr<engine::Sprite> CrackedGlass();
// A dark red vignette around the screen's edge.
[[nodiscard]] std::shared_ptr<engine::Sprite> Vignette();
// A rifle cartridge, upright.
[[nodiscard]] std::shared_ptr<engine::Sprite> Cartridge();
// A trophy cup.
[[nodiscard]] std::shared_ptr<engine::Sprite> TrophyCup();
// A gear.
[[nodiscard]] std::shared_ptr<engine::Sprite> Gear();
// A shopping bag.
[[nodiscard]] std::shared_ptr<engine::Sprite> ShopBag();
// A hunting rifle, muzzle to the right.
[[nodiscard]] std::shared_ptr<engine::Sprite> Rifle();
// A gift box.
[[nodiscard]] std::shared_ptr<engine::Sprite> Gift();
// An eye (night vision).
[[nodiscard]] std::shared_ptr<engine::Sprite> Eye();
// A play triangle in a rounded film frame (watch a video).
[[nodiscard]] std::shared_ptr<engine::Sprite> VideoIcon();
// A warning triangle with an exclamation mark.
[[nodiscard]] std::shared_ptr<engine::Sprite> WarningSign();

}  // namespace content::panels
