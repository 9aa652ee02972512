#pragma once

// Registers the renderer's test scene with an interface layer on top: a canvas with shaped text
// in three scripts (Latin, Arabic, Chinese), so the whole drawing path can be looked at in one
// picture before the game's own scenes exist.
void RegisterRenderTestSceneWithOverlay();
