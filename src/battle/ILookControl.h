#pragma once
#include <functional>
#include <string>
#include <vector>

// What the battle controller needs of the look control on a weapon object's root: the
// end-of-battle camera move and the tuning entry points. The look control behaviour implements it.
class ILookControl {
 public:
  virtual ~ILookControl() = default;
  // Plays the end-of-battle move, then runs `done` in order.
  virtual void GameExit(const std::vector<std::function<void()>>& done) = 0;
  // Each parses its text; bad text is the look control's to report.
  virtual void SetRecoverSpeed(const std::string& text) = 0;
  virtual void SetMaxXValue(const std::string& text) = 0;
  virtual void SetMinXValue(const std::string& text) = 0;
  virtual void SetMaxYValue(const std::string& text) = 0;
  virtual void SetMinYValue(const std::string& text) = 0;
  virtual void SetMoveScale(const std::string& text) = 0;
};
