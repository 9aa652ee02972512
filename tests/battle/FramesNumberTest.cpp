#include <gtest/gtest.h>

#include <memory>

#include "battle/FramesNumber.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using engine::GameObject;

namespace {

// The monitor on an engine whose virtual clock runs at `fps` frames a second.
class FramesNumberTest : public ::testing::Test {
 protected:
  void Start(double fps) {
    engine::Engine::Options options;
    options.fixedFrameStep = 1.0 / fps;
    engine_ = std::make_unique<engine::Engine>(options);
    monitor = GameObject::Create("FramesNumber")->AddComponent<FramesNumber>();
    monitor->DownQuality = [this] { ++downCalls; };
    monitor->ShowFrames = [this] { ++showCalls; };
  }
  void TearDown() override { engine_.reset(); }

  FramesNumber* monitor = nullptr;
  int downCalls = 0;
  int showCalls = 0;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(FramesNumberTest, StartsAsAWindowOfFifteenSecondsAtSixty) {
  Start(60);
  EXPECT_EQ(monitor->numberlist, std::vector<int>(15, 60));
  EXPECT_EQ(monitor->MaxIndex, 15);
  EXPECT_EQ(monitor->MinFrames, 40);
  engine_->Advance(10.5);
  EXPECT_EQ(downCalls, 0);
  EXPECT_EQ(showCalls, 11);  // one sample per second of real time, the first at the first frame
  EXPECT_NEAR(monitor->MaxFrames, 60, 1);
}

TEST_F(FramesNumberTest, QualityGoesDownOnlyAfterFifteenSlowSecondsInARow) {
  Start(30);
  // The first sample (at the first frame) counts 1 frame; then one 30 a second.
  engine_->Advance(13.5);
  EXPECT_EQ(downCalls, 0) << "a 60 from the start is still in the window";
  engine_->Advance(1.0);
  EXPECT_EQ(downCalls, 1);
  EXPECT_FLOAT_EQ(monitor->MaxFrames, 30);
  EXPECT_NEAR(monitor->Frames, 30, 2.5);
  engine_->Advance(3.0);
  EXPECT_EQ(downCalls, 4);  // every sample below the bar reports it; the flag is set once by the controller
}

TEST_F(FramesNumberTest, OneFastSecondInTheWindowKeepsQuality) {
  Start(30);
  engine_->Advance(5.5);
  monitor->numberlist[static_cast<size_t>(monitor->ListIndex + 3) % 15] = 45;
  engine_->Advance(3.0);
  EXPECT_EQ(downCalls, 0);
}

TEST_F(FramesNumberTest, ABrokenWindowIsRepairedNotOverrun) {
  Start(60);
  engine_->Step();
  monitor->MaxIndex = 4;
  monitor->ListIndex = 99;
  engine_->Advance(2.0);
  EXPECT_EQ(monitor->numberlist.size(), 4u);
  EXPECT_GE(monitor->ListIndex, 0);
  EXPECT_LT(monitor->ListIndex, 4);
}

}  // namespace
