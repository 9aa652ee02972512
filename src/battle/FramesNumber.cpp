/*
 * Turns the engine's running frame count into per-second figures kept in a ring of samples. Update
 * decides when a sample is due, and Sample does the arithmetic.
 */
#include "battle/FramesNumber.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Reflect.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"

void FramesNumber::Awake() {
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
  MaxIndex = 15;
  MinFrames = 40;
  // Starting at 60 everywhere keeps the maximum at 60 or more until all 15 entries are
  // overwritten, so loading does not count as a low rate.
  numberlist.assign(static_cast<size_t>(MaxIndex), kTargetFrameRate);
  LastSet = 0;
}

void FramesNumber::Update() {
  AllFrames = engine::Time::realtimeSinceStartup();
  if (AllFrames > LastSet) {
    Sample(engine::Time::frameCount());
    // A sample taken at 3.2 s sets the next one for just after 4.0 s; a stall of several seconds
    // gives one large sample.
    LastSet = std::floor(AllFrames) + 1;
  }
}

void FramesNumber::Sample(int frame) {
  // A window changed from outside (MaxIndex or the list through the protocol) is made whole
  // again rather than written out of range.
  if (MaxIndex < 1) MaxIndex = 1;
  if (numberlist.size() != static_cast<size_t>(MaxIndex)) numberlist.resize(static_cast<size_t>(MaxIndex), kTargetFrameRate);
  if (ListIndex < 0 || ListIndex >= MaxIndex) ListIndex = 0;
  numberlist[static_cast<size_t>(ListIndex)] = frame - LastFrames;
  ListIndex = ListIndex + 1 >= MaxIndex ? 0 : ListIndex + 1;
  LastFrames = frame;
  num = static_cast<float>(std::accumulate(numberlist.begin(), numberlist.end(), 0LL));
  MaxFrames = static_cast<float>(*std::max_element(numberlist.begin(), numberlist.end()));
  Frames = num / static_cast<float>(numberlist.size());
  // With a best second of 38 against 40 this fires, and again at each later sample while that
  // holds.
  if (MaxFrames < static_cast<float>(MinFrames) && DownQuality) DownQuality();
  if (ShowFrames) ShowFrames();
}

void FramesNumber::Reflect(engine::Reflector& r) {
  engine::MonoBehaviour::Reflect(r);
  r.Field("AllFrames", AllFrames);
  r.Field("Frames", Frames);
  r.Field("MaxFrames", MaxFrames);
  r.Field("numberlist", numberlist);
  r.Field("ListIndex", ListIndex);
  r.Field("MaxIndex", MaxIndex);
  r.Field("LastSet", LastSet);
  r.Field("LastFrames", LastFrames);
  r.Field("MinFrames", MinFrames);
  r.Field("num", num);
}
