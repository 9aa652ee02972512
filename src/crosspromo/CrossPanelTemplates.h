#pragma once

// Registers the templates of the promotion panel ("Cross/CrossCanvas") and of one thumbnail
// ("Cross/GifItem"). Safe to call more than once.
void RegisterCrossPanelTemplates();

// Above the ad network's own screens, below the toasts.
inline constexpr int kCrossCanvasOrder = 820;
