// The window: where the stage sits in it, and how SDL's input becomes stage
// events. The SDL parts run on SDL's dummy video driver, never on a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/stage.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "platform/window.h"

using namespace platform;

TEST(Letterbox, FitsAndCentres) {
  struct Case {
    double w, h;
    double scale, x, y;
  } cases[] = {
      {800, 480, 1, 0, 0},  {1000, 480, 1, 100, 0},  {800, 800, 1, 0, 160},
      {1600, 960, 2, 0, 0}, {400, 480, 0.5, 0, 120}, {2000, 960, 2, 200, 0},
  };
  for (const Case& c : cases) {
    Letterbox b = fit_stage(c.w, c.h);
    EXPECT_DOUBLE_EQ(b.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(b.x, c.x) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(b.y, c.y) << c.w << "x" << c.h;
    Point corner = b.toOutput({800, 480});
    EXPECT_DOUBLE_EQ(corner.x, c.w - c.x) << "the bars are even";
    EXPECT_DOUBLE_EQ(corner.y, c.h - c.y);
    Point back = b.toStage(b.toOutput({123, 45}));
    EXPECT_DOUBLE_EQ(back.x, 123);
    EXPECT_DOUBLE_EQ(back.y, 45);
  }
  Letterbox none = fit_stage(0, 0);
  EXPECT_DOUBLE_EQ(none.scale, 1);
}

namespace {

struct Seen {
  PointerKind kind;
  int pointer;
  Point at;
};

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event mouse_button(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  return e;
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string err;
    WindowOptions o;
    o.width = 1000;  // bars of 100 left and right
    o.height = 480;
    if (!window.open(o, &err)) GTEST_SKIP() << "no SDL video: " << err;
    auto g = std::make_shared<Graphics>();
    Shape s;
    s.box = Rect::of(0, 0, 800, 480);
    s.fill = Paint::solid(Color::rgb(0x336699));
    g->shapes.push_back(s);
    pad->art = g;
    for (PointerKind k : {PointerKind::Down, PointerKind::Move, PointerKind::Up})
      pad->on(k, [this](const PointerEvent& e) { seen.push_back({e.kind, e.pointer, e.stage}); });
    stage.top()->addChild(pad);
  }

  Stage stage;
  Window window;
  std::shared_ptr<Sprite> pad = make<Sprite>();
  std::vector<Seen> seen;
};

void expect_seen(const Seen& s, PointerKind kind, int pointer, double x, double y) {
  EXPECT_EQ(int(s.kind), int(kind));
  EXPECT_EQ(s.pointer, pointer);
  EXPECT_NEAR(s.at.x, x, 1e-3);  // SDL gives fingers as floats
  EXPECT_NEAR(s.at.y, y, 1e-3);
}

}  // namespace

TEST_F(WindowTest, FingersGetSmallPointerNumbers) {
  EXPECT_NEAR(window.letterbox().x, 100, 1e-9);
  window.handle_event(stage, finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  window.handle_event(stage, finger(SDL_FINGERDOWN, 91, 0.1f, 0.25f));  // the stage's left edge
  window.handle_event(stage, finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  window.handle_event(stage, finger(SDL_FINGERDOWN, 12, 0.2f, 0.0f));                          // takes number 1 again
  window.handle_event(stage, finger(SDL_FINGERDOWN, 13, 0.05f, 0.5f));                         // in the bar: dropped
  window.handle_event(stage, finger(SDL_FINGERMOTION, 13, 0.5f, 0.5f));                        // and its moves too
  window.handle_event(stage, finger(SDL_FINGERMOTION, 91, 0.0f, 0.25f));                       // into the bar: clamped
  window.handle_event(stage, mouse_button(SDL_MOUSEBUTTONDOWN, 500, 240, SDL_TOUCH_MOUSEID));  // made up
  ASSERT_EQ(seen.size(), 5u);
  expect_seen(seen[0], PointerKind::Down, 1, 400, 240);
  expect_seen(seen[1], PointerKind::Down, 2, 0, 120);
  expect_seen(seen[2], PointerKind::Up, 1, 400, 240);
  expect_seen(seen[3], PointerKind::Down, 1, 100, 0);
  expect_seen(seen[4], PointerKind::Move, 2, 0, 120);
}

TEST_F(WindowTest, MouseIsPointerOne) {
  window.handle_event(stage, mouse_button(SDL_MOUSEBUTTONDOWN, 50, 240));  // in the bar
  window.handle_event(stage, mouse_button(SDL_MOUSEBUTTONUP, 50, 240));    // its release too
  window.handle_event(stage, mouse_button(SDL_MOUSEBUTTONDOWN, 300, 100));
  window.handle_event(stage, mouse_button(SDL_MOUSEBUTTONUP, 990, 100));
  ASSERT_EQ(seen.size(), 2u);
  expect_seen(seen[0], PointerKind::Down, 1, 200, 100);
  expect_seen(seen[1], PointerKind::Up, 1, 800, 100);
}

TEST_F(WindowTest, KeysAndTextGoToTheStage) {
  std::vector<Key> keys;
  stage.addKeyListener(pad.get(), [&](Key k) { keys.push_back(k); });
  auto field = make<TextField>(TextField::Type::Input);
  stage.top()->addChild(field);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "ş");

  window.handle_event(stage, text);  // no focus: nowhere to go
  EXPECT_FALSE(SDL_IsTextInputActive());
  stage.setFocus(field.get());
  window.handle_event(stage, text);
  EXPECT_TRUE(SDL_IsTextInputActive());
  window.handle_event(stage, key(SDLK_RETURN));
  window.handle_event(stage, key(SDLK_BACKSPACE));
  window.handle_event(stage, key(SDLK_ESCAPE));
  window.handle_event(stage, key(SDLK_a));
  EXPECT_EQ(field->text(), "");  // typed, then backspaced
  EXPECT_EQ(keys, (std::vector<Key>{Key::Enter, Key::Backspace, Key::Escape}));
  stage.setFocus(nullptr);
  window.handle_event(stage, key(SDLK_a));
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowTest, ClosingAsksTheGame) {
  int asked = 0;
  window.may_quit = [&] { return ++asked > 1; };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);  // declined: the loop goes on
  auto later = Timer::create(nullptr, 40, 1);
  later->onTick([&] {
    SDL_Event again{};
    again.type = SDL_QUIT;
    SDL_PushEvent(&again);
  });
  later->start();
  window.run(stage);
  EXPECT_EQ(asked, 2);
  EXPECT_GE(stage.nowMicros(), 40000);
  EXPECT_GT(stage.frameCount(), 0u);

  auto stop = Timer::create(nullptr, 10, 1);
  stop->onTick([&] { window.request_quit(); });
  stop->start();
  window.run(stage);
  EXPECT_EQ(asked, 2) << "request_quit does not ask";
}

// SIGTERM and SIGINT to a windowed game become a close of the window: the
// game is asked (its exiting event may cancel) and the loop ends on its yes.
TEST_F(WindowTest, StopSignalsCloseThroughTheGame) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    int asked = 0;
    window.may_quit = [&] { return ++asked > 1; };
    // A signal every 20 ms until the game said yes; signals that come in one
    // burst make one close, so the count of them does not matter. Past 5 s the
    // loop is ended without asking, and the count below fails.
    int sent = 0;
    auto send = Timer::create(nullptr, 20);
    send->onTick([&, sig] {
      if (++sent > 250) window.request_quit();
      else raise(sig);
    });
    send->start();
    window.run(stage);
    send->stop();
    EXPECT_EQ(asked, 2);  // the first declined, the loop went on to the second
  }
}
