#pragma once

namespace automation {
class Automation;

// The protocol's input commands: touch, drag, key and type, fed through the engine's input
// system as a device would, so they reach the game by the same path as a player's.
void RegisterInputCommands(Automation& automation);

}  // namespace automation
