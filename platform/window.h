// The game's window (SDL2, landscape): the stage scaled to fit and centred,
// with bars on the other sides; resizable and full screen (F11).
//
// Input becomes stage events in stage coordinates: the mouse is pointer 1,
// each finger on the screen gets the smallest free pointer number from 1 on
// (SDL's mouse events made up from touches are ignored). A press in a bar,
// outside the stage, is not the stage's and is dropped; moves and releases of
// a pointer that went down on the stage are clamped to its edge, so a dragged
// clip stays on the stage. Enter, Backspace and Escape (and a phone's back
// key) go to Stage::keyDown; typed text goes to Stage::textInput, and text
// input is on only while an input field has the focus.
//
// run() moves the stage's clock with the wall clock, redraws when a frame
// has passed that changed the picture (Renderer::changed), and sleeps until
// the next thing is due.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/geometry.h"

union SDL_Event;

namespace platform {

class Renderer;
class Stage;

// How the stage sits in an output of some pixel size.
struct Letterbox {
  double scale = 1;
  double x = 0, y = 0;  // the stage's top-left, in output pixels
  double stage_w = 800, stage_h = 480;

  Point toStage(Point out) const { return {(out.x - x) / scale, (out.y - y) / scale}; }
  Point toOutput(Point st) const { return {x + st.x * scale, y + st.y * scale}; }
  bool onStage(Point st) const { return st.x >= 0 && st.y >= 0 && st.x <= stage_w && st.y <= stage_h; }
  Point clamped(Point st) const { return {std::clamp(st.x, 0.0, stage_w), std::clamp(st.y, 0.0, stage_h)}; }
};

// Scaled to fit, centred on whole pixels. A degenerate size gives scale 1 at 0, 0.
Letterbox fit_stage(double out_w, double out_h, double stage_w = 800, double stage_h = 480);

struct WindowOptions {
  std::string title = "Fairy";
  int width = 800, height = 480;  // in screen points; high-DPI screens get more pixels
  bool fullscreen = false;
};

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False, with the reason, when there is no video (no display, no driver).
  bool open(const WindowOptions& options = {}, std::string* error = nullptr);
  bool is_open() const;

  // Asked when the player closes the window; quitting goes on only on true.
  // Unset: always quit.
  std::function<bool()> may_quit;

  // The live loop; returns once quitting was allowed or request_quit() was called.
  void run(Stage& stage);
  // Ends run() after the event being handled, without asking may_quit.
  void request_quit();

  void set_fullscreen(bool on);
  bool fullscreen() const;

  // One SDL event as the loop handles it.
  void handle_event(Stage& stage, const SDL_Event& event);
  // Draws the stage and shows it now.
  void present(const Stage& stage);
  // Where an 800 x 480 stage sits in the window's pixels now.
  Letterbox letterbox() const;
  Renderer& renderer();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
