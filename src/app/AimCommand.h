#pragma once

namespace automation {

class Automation;

// `aim`: turns the player's view to an object's collider centre (its "head" collider when it
// has one) or to a world point, through the look control so its limits hold.
void RegisterAimCommand(Automation& automation);

}  // namespace automation
