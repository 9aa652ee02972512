/*
 * Maps an AnimalState to its enumerator's name as a string literal, which callers need not free; a
 * value outside the enumerators, such as 9, gives "unknown".
 */
#include "animals/AnimalState.h"

const char* AnimalStateName(AnimalState state) {
  switch (state) {
    case AnimalState::wander: return "wander";
    case AnimalState::flee: return "flee";
    case AnimalState::runtoattack: return "runtoattack";
    case AnimalState::attacking: return "attacking";
    case AnimalState::die: return "die";
    case AnimalState::die_out: return "die_out";
    case AnimalState::still: return "still";
    case AnimalState::run: return "run";
    case AnimalState::attacked: return "attacked";
  }
  return "unknown";
}
