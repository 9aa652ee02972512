#pragma once

namespace engine {

// What a tween does at the end of each loop but the last.
enum class LoopType {
  Restart,      // jump back to the start
  Yoyo,         // run backwards along the same curve
  Incremental,  // go on from the end by the same change
};

// How a rotation tween turns through Euler angles.
enum class RotateMode {
  Fast,           // each angle its shortest way (the change wrapped to +-180 degrees)
  FastBeyond360,  // each angle by exactly the given difference, full turns included
};

}  // namespace engine
