#pragma once

// The two sound source templates the audio service copies: "Prefabs/Sound/EffectClip" (one-shot
// effects) and "Prefabs/Sound/BgmClip" (music, looping).
void RegisterAudioPrefabs();
