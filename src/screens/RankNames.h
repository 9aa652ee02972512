#pragma once
#include <string>
#include <vector>

// The made-up players of the ranking: 846 English given names and surnames.
[[nodiscard]] const std::vector<std::string>& RankNames();
