#pragma once

// The health bar over an animal, opened while the player aims at it.
class IShowBloodUI {
 public:
  virtual ~IShowBloodUI() = default;
  virtual void OpenUI() = 0;
  virtual void CloseUI() = 0;
};
