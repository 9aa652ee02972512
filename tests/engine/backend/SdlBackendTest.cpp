/*
 * Checks the SDL backend from both ends: window events going in and pictures coming out. Input
 * tests put synthetic events on SDL's own queue, call PumpEvents to translate them, and mostly
 * Step a frame before asking Input what the game would see. Picture tests either capture a frame
 * from the renderer or write a PNG, load it again and compare colours at chosen points. The last
 * test runs the headless backend instead, to show that screen size, pointer input and render
 * callbacks work without a window.
 */
#include "GlTestSupport.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/scenes/RenderTestScene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/RenderSceneToPng.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/GL.h"
#include "engine/render/UiOverlay.h"

using namespace engine;
using content::RegisterRenderTestScene;
using content::SetRenderTestNightVision;

namespace {

// Keeps each callback's arguments in order of arrival, so a test can compare the whole sequence
// and notice a missing or doubled call.
class FocusWatcher final : public MonoBehaviour {
 public:
  void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
  void OnApplicationPause(bool paused) override { pause.push_back(paused); }
  std::vector<bool> focus;
  std::vector<bool> pause;
};

// SDL copies the event into its queue, so passing a local is fine. It returns 1 when the event was
// queued, 0 when a filter dropped it and a negative number on error. ASSERT leaves this helper,
// not the calling test.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  // SDL gives mouse events that it makes from touches the id SDL_TOUCH_MOUSEID; 0 makes this an
  // ordinary mouse.
  e.button.which = 0;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

TEST_F(GlTest, WindowEventsBecomeEngineInput) {
  EXPECT_EQ(Screen::width(), kWidth);
  EXPECT_EQ(Screen::height(), kHeight);
  // The mouse is pointer 0 and counts from the bottom.
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  // PumpEvents takes the events off SDL's queue and Step runs the frame in which Input reports
  // them, so the checks must follow both.
  sdl_->PumpEvents();
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.0f);
  // SDL counts rows from the top, the engine from the bottom: 120 - 20 = 100.
  EXPECT_FLOAT_EQ(Input::mousePosition().y, static_cast<float>(kHeight - 20));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 30;
  move.motion.y = 20;
  Push(move);
  Push(MouseButton(SDL_MOUSEBUTTONUP, 30, 20));
  sdl_->PumpEvents();
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The pointer went from x = 10 to x = 30, so the move and the release in one frame still report
  // a delta of 20.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 20.0f);

  // Escape is the back key; typed text arrives as text.
  Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "ok");
  Push(text);
  sdl_->PumpEvents();
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(Input::inputString(), "ok");
  Push(Key(SDL_KEYUP, SDLK_ESCAPE));
  sdl_->PumpEvents();
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

  // A second finger is its own touch; the first keeps pointer 0.
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // SDL's finger id is not passed on: the mouse button is up by now, so this lone touch is given
  // id 0, not 77.
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.5f;
  // SDL finger positions are fractions of the window measured from the top, so 0.25 down is 0.75
  // up: 90 of 120 pixels.
  finger.tfinger.y = 0.25f;
  Push(finger);
  sdl_->PumpEvents();
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, kHeight * 0.75f);
}

// Frames are handed to the rasteriser without waiting for it: a capture after a run of frames
// that nobody read shows the latest one, each frame's own, with nothing left over from before.
TEST_F(GlTest, UnreadFramesAreDrawnInOrderAndACaptureSeesTheLatest) {
  Camera* cam = MakeCamera();
  const Color colours[] = {Color::red(), Color::green(), Color::blue(), {1, 1, 0, 1}};
  for (int round = 0; round < 3; ++round) {
    for (const Color& c : colours) {
      cam->backgroundColor = c;
      Step();
    }
    // The last unread frame was yellow and the captured one is red, green or blue, so a capture
    // that returned an older frame would show the wrong colour in each round. Two opposite corners
    // are read to catch a frame that is only partly drawn.
    cam->backgroundColor = colours[round];
    const FrameCapture f = Frame();
    SCOPED_TRACE(::testing::Message() << "round " << round);
    EXPECT_TRUE(ColorNear(Pixel(f, 0, 0), colours[round]));
    EXPECT_TRUE(ColorNear(Pixel(f, kWidth - 1, kHeight - 1), colours[round]));
  }
}

TEST_F(GlTest, FocusMinimiseAndCloseReachTheGame) {
  auto* watcher = GameObject::Create("watcher")->AddComponent<FocusWatcher>();
  Step();
  Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Push(Window(SDL_WINDOWEVENT_MINIMIZED));
  Push(Window(SDL_WINDOWEVENT_RESTORED));
  Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  sdl_->PumpEvents();
  // Each list has exactly two entries: losing focus does not count as a pause, and minimising does
  // not report a second focus loss. PumpEvents delivers these calls itself, with no Step in
  // between.
  EXPECT_EQ(watcher->focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(watcher->pause, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Application::quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  sdl_->PumpEvents();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(GlTest, FullScreenKeysToggleWithoutReachingTheGame) {
  // The starting mode is not assumed. F11 must flip it and Alt+Return must flip it back, so the
  // test also leaves the window as it found it.
  const bool before = sdl_->fullscreen();
  Push(Key(SDL_KEYDOWN, SDLK_F11));
  sdl_->PumpEvents();
  Step();
  EXPECT_NE(sdl_->fullscreen(), before);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F11));
  Push(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
  sdl_->PumpEvents();
  Step();
  EXPECT_EQ(sdl_->fullscreen(), before);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
}

class RenderToPngTest : public SceneTest {
 protected:
  void TearDown() override {
    SceneTest::TearDown();
    Screen::ResetForTesting();
  }
  std::string TempFile(const std::string& name) {
    // The process id in the folder name keeps test processes running side by side from overwriting
    // each other's pictures.
    const std::string dir = testing::TempDir() + "/tw_render_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
  }
};

TEST_F(RenderToPngTest, WritesTheTestSceneAsAPng) {
  RegisterRenderTestScene();
  const std::string path = TempFile("scene.png");
  std::string error;
  if (!RenderSceneToPng("RenderTest", 320, 180, 3, path, &error)) {
    // The message text decides between skip and failure: an error that mentions a context or a
    // window is taken to mean that this machine cannot draw, and any other one fails the test.
    if (error.find("context") != std::string::npos || error.find("window") != std::string::npos) {
      GTEST_SKIP() << "no OpenGL context: " << error;
    }
    FAIL() << error;
  }
  // This fixture does not go through GlTest::SetUp, so it pins the driver itself once a context
  // has been made.
  PinGlDriver();
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Texture2D png;
  ASSERT_TRUE(png.LoadImage(bytes, &error)) << error;
  EXPECT_EQ(png.width(), 320);
  EXPECT_EQ(png.height(), 180);
  // Sky above (bluer than it is red), grass below (greener than blue).
  const Color top = png.GetPixel(100, 175);
  const Color bottom = png.GetPixel(160, 20);
  EXPECT_GT(top.b, top.r + 0.1f);
  EXPECT_GT(bottom.g, bottom.b + 0.1f);
  // The map picture in the top right shows the render texture, not the sky.
  const Color map = png.GetPixel(320 - 40, 180 - 40);
  EXPECT_GT(std::fabs(map.b - top.b) + std::fabs(map.r - top.r), 0.1f);

  // Night vision turns the picture green.
  ASSERT_TRUE(SetRenderTestNightVision(true));
  const std::string nightPath = TempFile("night.png");
  ASSERT_TRUE(RenderSceneToPng("RenderTest", 320, 180, 2, nightPath, &error)) << error;
  // A reload builds the scene afresh (day); switch again and take a frame.
  ASSERT_TRUE(SetRenderTestNightVision(true));
  std::optional<FrameCapture> shot;
  // RenderSceneToPng leaves its backend installed in the engine, and with no sdl_ member in this
  // fixture it has to be fetched from there.
  engine().GetSubsystem<SdlBackend>()->renderer().RequestCapture(
      [&](FrameCapture&& c) { shot = std::move(c); });
  Step();
  ASSERT_TRUE(shot);
  const uint8_t* sky = shot->At(100, 175);
  // These are raw bytes, so green must lead red by more than 40 of 255 steps, about 0.16.
  EXPECT_GT(sky[1], sky[0] + 40);
  EXPECT_GT(sky[1], sky[2] + 20);
}

TEST_F(GlTest, RenderToPngResizesAnExistingWindow) {
  RegisterRenderTestScene();
  const std::string dir = testing::TempDir() + "/tw_render_resize_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  std::string error;
  // SetUp already opened a 160x120 window. The call has to reuse that backend at 200x100, and both
  // the file and Screen must show the new size.
  ASSERT_TRUE(RenderSceneToPng("RenderTest", 200, 100, 2, dir + "/r.png", &error)) << error;
  std::ifstream in(dir + "/r.png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Texture2D png;
  ASSERT_TRUE(png.LoadImage(bytes, &error)) << error;
  EXPECT_EQ(png.width(), 200);
  EXPECT_EQ(png.height(), 100);
  EXPECT_EQ(Screen::width(), 200);
  const Color top = png.GetPixel(60, 97);
  EXPECT_GT(top.b, top.r + 0.1f);
  const Color bottom = png.GetPixel(100, 10);
  EXPECT_GT(bottom.g, bottom.b + 0.1f);
}

TEST_F(RenderToPngTest, RefusesUnknownScenesAndBadSizes) {
  std::string error;
  EXPECT_FALSE(RenderSceneToPng("NoSuchScene", 64, 64, 1, TempFile("x.png"), &error));
  EXPECT_NE(error.find("NoSuchScene"), std::string::npos);
  RegisterRenderTestScene();
  EXPECT_FALSE(RenderSceneToPng("RenderTest", 0, 64, 1, TempFile("x.png"), &error));
  // Both refused calls were given this same path, so one check shows that neither left a file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(TempFile("x.png")));
}

// Draws a single line through the immediate-mode GL calls and counts its callbacks, so one frame
// should give one call and one batch.
class Scribbler final : public MonoBehaviour {
 public:
  void OnRenderObject() override {
    ++calls;
    GL::Begin(GL::LINES);
    GL::Vertex3(0, 0, 0);
    GL::Vertex3(1, 0, 0);
    GL::End();
  }
  int calls = 0;
};

TEST_F(SceneTest, HeadlessBackendKeepsTheScreenAndRunsRenderCallbacks) {
  HeadlessBackend& h = HeadlessBackend::Install(engine(), 800, 480);
  EXPECT_EQ(Screen::width(), 800);
  Screen::SetSize(10, 10);  // someone else's change does not stick
  auto* s = GameObject::Create("s")->AddComponent<Scribbler>();
  int built = 0, width = 0;
  UiOverlay::Current()->AddProducer(0, [&](UiDrawList& l) {
    ++built;
    width = l.width;
  });
  h.input().PointerDown({400, 240});
  Step();
  EXPECT_EQ(Screen::height(), 480);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(s->calls, 1);
  EXPECT_EQ(GL::batches().size(), 1u);
  // Nothing draws an interface list here, so none is built each frame; one is made on request.
  EXPECT_EQ(built, 0);
  UiOverlay::Current()->Build(h.width(), h.height());
  EXPECT_EQ(built, 1);
  EXPECT_EQ(width, 800);
  Screen::SetResolution(1024, 600, false);
  Step();
  EXPECT_EQ(Screen::width(), 1024);
  // A second Install returns the backend that is already there and resizes it, so the reference h
  // stays valid.
  EXPECT_EQ(&HeadlessBackend::Install(engine(), 640, 360), &h);
  EXPECT_EQ(Screen::width(), 640);
  // SceneTest is used directly here, without a fixture that resets the screen, so the test does it
  // itself.
  Screen::ResetForTesting();
}

}  // namespace
