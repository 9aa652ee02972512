#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A row of the simulated world ranking (and the player's own card above the list).
class RankItem final : public engine::MonoBehaviour {
 public:
  static constexpr double kTotalStars = 15000;

  void Awake() override;
  void Reflect(engine::Reflector& r) override;

  void Init() {}
  // Row `itemIndex` of R places: place R − index, its stars, a random name and flag.
  void SetItemData(int itemIndex);

  // The place a row index stands for, and its stars, for R places.
  [[nodiscard]] static int PlaceOfRow(int itemIndex, int totalRank);
  [[nodiscard]] static long long StarsOfRow(int itemIndex, int totalRank);

  engine::Handle<engine::Image> image_Country;
  engine::Handle<engine::Text> text_Name;
  engine::Handle<engine::Text> text_Rank;
  engine::Handle<engine::Image> image_Rank;
  engine::Handle<engine::Text> text_Up;
  engine::Handle<engine::Text> text_Star;
  std::vector<std::string> array_Name;
};
