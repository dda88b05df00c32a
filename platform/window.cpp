/*
 * Runs a stage in an SDL window: events go in as stage coordinates, cairo draws into a surface in
 * memory, and the drawn part is copied to a texture and presented. Each turn of run() handles
 * waiting events, advances the stage's clock, draws what changed and sleeps until something is
 * due. The methods share the state in Impl: dirty asks for a whole redraw, quit ends the loop, and
 * out_w and out_h tell whether the surface still fits. open() must succeed first; without a window
 * run() and handle_event() return at once.
 */
#include "platform/window.h"

#include "platform/drawing_library.h"
#include "platform/sdl_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/render.h"
#include "platform/stage.h"
#include "platform/text.h"

namespace platform {

namespace {

// After a stall (a dragged window, a debugger) the clock catches up at most
// this much and skips the rest, so the game does not race through seconds of ticks.
constexpr int64_t kMaxCatchUpMicros = 1'000'000;
// Longest sleep between looks at the clock, in case nothing is due.
constexpr int kMaxWaitMs = 50;

// The factor is worked out on the first call, so SDL must be loaded by then. The counter's zero is
// arbitrary, so only differences between readings mean anything.
int64_t wall_micros() {
  static const double per_tick = 1e6 / double(sdl().SDL_GetPerformanceFrequency());
  return int64_t(double(sdl().SDL_GetPerformanceCounter()) * per_tick);
}

}  // namespace

Letterbox fit_stage(double out_w, double out_h, double stage_w, double stage_h) {
  Letterbox b;
  b.stage_w = stage_w;
  b.stage_h = stage_h;
  // Written as "not all positive" so that a NaN size also ends here.
  if (!(out_w > 0 && out_h > 0 && stage_w > 0 && stage_h > 0)) return b;
  // The tighter side decides: 1920 x 1080 for a stage of 800 x 480 gives min(2.4, 2.25) = 2.25.
  // The stage is then 1800 wide, with x = 60 and y = 0.
  b.scale = std::min(out_w / stage_w, out_h / stage_h);
  b.x = std::floor((out_w - stage_w * b.scale) / 2);
  b.y = std::floor((out_h - stage_h * b.scale) / 2);
  return b;
}

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl_renderer = nullptr;
  SDL_Texture* texture = nullptr;
  cairo_surface_t* surface = nullptr;
  int out_w = 0, out_h = 0;  // texture and surface size, pixels
  Renderer renderer;
  // Set only once SDL_InitSubSystem() has succeeded, so that close() undoes that call exactly
  // once.
  bool video = false;
  bool quit = false;
  bool dirty = true;
  // What SDL was last told, so that text input is started and stopped only on a change.
  bool text_input = false;
  // Set only by a press that landed on the stage; a release without it is dropped.
  bool mouse_down = false;
  // (touch device, finger) to pointer number.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;

  ~Impl() { close(); }

  // The texture goes before the renderer that owns it, and the renderer before its window.
  // Clearing the handles makes a repeated call harmless, which matters since open(), its failure
  // path and the destructor all come here.
  void close() {
    if (surface) drawing().cairo_surface_destroy(surface);
    if (texture) sdl().SDL_DestroyTexture(texture);
    if (sdl_renderer) sdl().SDL_DestroyRenderer(sdl_renderer);
    if (window) sdl().SDL_DestroyWindow(window);
    surface = nullptr;
    texture = nullptr;
    sdl_renderer = nullptr;
    window = nullptr;
    if (video) sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video = false;
  }

  // Without a renderer the size stays 0 x 0, for which fit_stage() gives scale 1 at 0, 0. A null
  // stage means the default stage size.
  Letterbox box(const Stage* stage) const {
    int w = 0, h = 0;
    if (sdl_renderer) sdl().SDL_GetRendererOutputSize(sdl_renderer, &w, &h);
    return stage ? fit_stage(w, h, stage->stageWidth(), stage->stageHeight()) : fit_stage(w, h);
  }

  // Window points (mouse events) to output pixels: they differ on high-DPI screens.
  Point points_to_pixels(double x, double y) const {
    // A window 800 points wide with 1600 pixels turns x = 100 into 200.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    sdl().SDL_GetWindowSize(window, &ww, &wh);
    sdl().SDL_GetRendererOutputSize(sdl_renderer, &pw, &ph);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * pw / ww, y * ph / wh};
  }

  // Returns 0 for a finger that is not known; real pointer numbers start at 1.
  int finger_pointer(SDL_TouchID touch, SDL_FingerID finger) const {
    auto it = fingers.find({touch, finger});
    return it == fingers.end() ? 0 : it->second;
  }

  // With 1 and 3 taken this gives 2. Check finger_pointer() first: calling this for a finger
  // already down would replace its number in the middle of a press.
  int new_finger(SDL_TouchID touch, SDL_FingerID finger) {
    int n = 1;
    while (std::any_of(fingers.begin(), fingers.end(), [n](const auto& f) { return f.second == n; })) ++n;
    fingers[{touch, finger}] = n;
    return n;
  }

  void sync_text_input(const Stage& stage) {
    const TextField* f = stage.focus();
    // Compares only whether some field has the focus, so going straight from one field to another
    // leaves text input running.
    if ((f != nullptr) == text_input) return;
    text_input = f != nullptr;
    if (!text_input) {
      sdl().SDL_StopTextInput();
      return;
    }
    // Tell an on-screen keyboard or input method where the field is.
    Letterbox b = box(&stage);
    Rect r = f->stageBounds();
    if (r.valid) {
      int ww = 0, wh = 0, pw = 1, ph = 1;
      sdl().SDL_GetWindowSize(window, &ww, &wh);
      sdl().SDL_GetRendererOutputSize(sdl_renderer, &pw, &ph);
      Point a = b.toOutput({r.x, r.y}), c = b.toOutput({r.right(), r.bottom()});
      // The way back from pixels to window points, which SDL expects here: 800 points over 1600
      // pixels gives 0.5.
      double kx = pw > 0 ? double(ww) / pw : 1, ky = ph > 0 ? double(wh) / ph : 1;
      SDL_Rect rect{int(a.x * kx), int(a.y * ky), int((c.x - a.x) * kx), int((c.y - a.y) * ky)};
      sdl().SDL_SetTextInputRect(&rect);
    }
    sdl().SDL_StartTextInput();
  }

  bool ensure_target(int w, int h) {
    // Keeping the surface also keeps the last picture in it, which a partial drawing builds on.
    if (texture && surface && w == out_w && h == out_h) return true;
    if (texture) sdl().SDL_DestroyTexture(texture);
    if (surface) drawing().cairo_surface_destroy(surface);
    // Cairo's RGB24 is SDL's RGB888: 32-bit pixels, the top byte unused.
    texture = sdl().SDL_CreateTexture(sdl_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    surface = drawing().cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    out_w = w;
    out_h = h;
    // cairo reports failure through the surface's status, not by a null pointer, so the surface is
    // destroyed below in either case. The cleared handles make the next call try again even at the
    // same size.
    if (!texture || drawing().cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "window: cannot make a %d x %d drawing surface: %s\n", w, h, sdl().SDL_GetError());
      if (texture) sdl().SDL_DestroyTexture(texture);
      drawing().cairo_surface_destroy(surface);
      texture = nullptr;
      surface = nullptr;
      return false;
    }
    return true;
  }

  // Draws the stage (only `areas` of it, when given and the surface still
  // holds the last drawing) and shows it.
  void show(const Stage& stage, const std::vector<Rect>* areas) {
    if (!sdl_renderer) return;
    int w = 0, h = 0;
    if (sdl().SDL_GetRendererOutputSize(sdl_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    // Must be decided before ensure_target(), which may put a new surface in place and update
    // out_w and out_h. A new surface holds no earlier picture and needs the whole stage drawn.
    bool part = areas && texture && surface && w == out_w && h == out_h;
    if (!ensure_target(w, h)) return;
    cairo_t* cr = drawing().cairo_create(surface);
    Letterbox b = fit_stage(w, h, stage.stageWidth(), stage.stageHeight());
    if (!part) {
      drawing().cairo_set_source_rgb(cr, 0, 0, 0);  // the bars
      drawing().cairo_paint(cr);
    }
    drawing().cairo_translate(cr, b.x, b.y);
    Rect drawn;
    if (part) {
      for (const Rect& a : *areas) {
        renderer.draw_area(cr, stage, b.scale, a);
        drawn = drawn.united(a);
      }
    } else {
      renderer.draw(cr, stage, b.scale);
    }
    drawing().cairo_destroy(cr);
    // cairo must finish its pending drawing before the pixels are read directly below.
    drawing().cairo_surface_flush(surface);
    // Only what was drawn goes to the texture (the renderer draws each area
    // rounded out to whole pixels and 2 more).
    SDL_Rect r{0, 0, w, h};
    if (part) {
      // The margin of 3 covers the renderer's 2 extra pixels and one more. At b.x = 60 and scale
      // 2.25, an area from x = 100 to 200 spans 285 to 510, so l is 282 and the width 513 - 282 =
      // 231. The max and min keep the rectangle within the surface.
      int l = std::max(0, int(std::floor(b.x + drawn.x * b.scale)) - 3);
      int t = std::max(0, int(std::floor(b.y + drawn.y * b.scale)) - 3);
      r = SDL_Rect{l, t, std::min(w, int(std::ceil(b.x + drawn.right() * b.scale)) + 3) - l,
                   std::min(h, int(std::ceil(b.y + drawn.bottom() * b.scale)) + 3) - t};
    }
    if (r.w > 0 && r.h > 0) {
      int stride = drawing().cairo_image_surface_get_stride(surface);
      // Points at the rectangle's first pixel: r.y whole rows down and r.x pixels of 4 bytes
      // across. The pitch stays that of the full surface, since its rows are that far apart.
      sdl().SDL_UpdateTexture(texture, &r, drawing().cairo_image_surface_get_data(surface) + r.y * stride + r.x * 4,
                              stride);
    }
    // The whole texture is copied even after a partial update, because SDL does not promise to
    // keep the back buffer after a present.
    sdl().SDL_RenderClear(sdl_renderer);
    sdl().SDL_RenderCopy(sdl_renderer, texture, nullptr, nullptr);
    sdl().SDL_RenderPresent(sdl_renderer);
    // The early returns above leave dirty as it was, so a whole redraw that failed is tried again
    // on the next turn.
    dirty = false;
  }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Window::~Window() = default;

bool Window::open(const WindowOptions& options, std::string* error) {
  // Releases whatever open() had made so far, so a failed open leaves no window behind.
  auto fail_with = [&](const std::string& msg) {
    if (error) *error = msg;
    else std::fprintf(stderr, "window: %s\n", msg.c_str());
    impl_->close();
    return false;
  };
  // The message is put together before fail_with() calls close(), so it still holds the error of
  // the call that failed. If SDL did not load, its functions cannot be asked.
  auto fail = [&](const std::string& what) {
    return fail_with(what + ": " + (load_sdl() ? sdl().SDL_GetError() : "SDL2 cannot be loaded"));
  };
  Impl& s = *impl_;
  s.close();
  if (!load_sdl()) return fail("cannot start video");
  if (!load_drawing()) return fail_with("cannot draw: cairo and pango cannot be loaded");
  // The hints are set before the video system starts and the window is made, so both begin with
  // them in force.
  sdl().SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  sdl().SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start video");
  s.video = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s.window = sdl().SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!s.window) return fail("cannot open the window");
  s.sdl_renderer = sdl().SDL_CreateRenderer(s.window, -1, SDL_RENDERER_PRESENTVSYNC);
  // Falls back to software drawing when no renderer synchronised with the display can be made.
  if (!s.sdl_renderer) s.sdl_renderer = sdl().SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.sdl_renderer) return fail("cannot draw into the window");
  // Text input starts only when a field takes the focus.
  sdl().SDL_StopTextInput();
  s.text_input = false;
  s.dirty = true;
  return true;
}

bool Window::is_open() const { return impl_->window != nullptr; }

// Only sets a flag, which run() tests after each event and after advancing the stage. run() clears
// it on entry, so a request made before that has no effect.
void Window::request_quit() { impl_->quit = true; }

void Window::set_fullscreen(bool on) {
  if (!impl_->window) return;
  if (sdl().SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    std::fprintf(stderr, "window: cannot %s full screen: %s\n", on ? "enter" : "leave", sdl().SDL_GetError());
  impl_->dirty = true;
}

bool Window::fullscreen() const {
  // The desktop full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test finds the
  // mode that set_fullscreen() uses.
  return impl_->window && (sdl().SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

Letterbox Window::letterbox() const { return impl_->box(nullptr); }

Renderer& Window::renderer() { return impl_->renderer; }

void Window::handle_event(Stage& stage, const SDL_Event& ev) {
  Impl& s = *impl_;
  if (!s.window) return;
  // Worked out anew for each event, since the window may have changed size since the last one.
  Letterbox b = s.box(&stage);
  auto mouse_at = [&](int x, int y) { return b.toStage(s.points_to_pixels(x, y)); };
  // SDL gives finger positions as fractions of the window, so 0.5 across 1600 pixels is pixel 800.
  auto finger_at = [&](float x, float y) {
    int pw = 0, ph = 0;
    sdl().SDL_GetRendererOutputSize(s.sdl_renderer, &pw, &ph);
    return b.toStage({double(x) * pw, double(y) * ph});
  };
  switch (ev.type) {
    case SDL_QUIT:
      if (!may_quit || may_quit()) s.quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_EXPOSED) s.dirty = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // show() never asks for a size of 0, so the size test in ensure_target() is bound to fail.
      s.out_w = s.out_h = 0;  // make the texture anew
      s.dirty = true;
      break;
    case SDL_MOUSEBUTTONDOWN: {
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
      Point p = mouse_at(ev.button.x, ev.button.y);
      if (!b.onStage(p)) break;
      s.mouse_down = true;
      stage.pointerDown(1, p.x, p.y);
      break;
    }
    case SDL_MOUSEMOTION: {
      // Moves are passed on with no button held as well, so the stage can follow the mouse.
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      Point p = b.clamped(mouse_at(ev.motion.x, ev.motion.y));
      stage.pointerMove(1, p.x, p.y);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !s.mouse_down) break;
      s.mouse_down = false;
      Point p = b.clamped(mouse_at(ev.button.x, ev.button.y));
      stage.pointerUp(1, p.x, p.y);
      break;
    }
    case SDL_FINGERDOWN: {
      Point p = finger_at(ev.tfinger.x, ev.tfinger.y);
      // A finger that already has a number is not pressed a second time.
      if (!b.onStage(p) || s.finger_pointer(ev.tfinger.touchId, ev.tfinger.fingerId)) break;
      stage.pointerDown(s.new_finger(ev.tfinger.touchId, ev.tfinger.fingerId), p.x, p.y);
      break;
    }
    case SDL_FINGERMOTION: {
      int id = s.finger_pointer(ev.tfinger.touchId, ev.tfinger.fingerId);
      // A finger that went down in a bar never got a number, so its moves and its release are
      // ignored.
      if (!id) break;
      Point p = b.clamped(finger_at(ev.tfinger.x, ev.tfinger.y));
      stage.pointerMove(id, p.x, p.y);
      break;
    }
    case SDL_FINGERUP: {
      int id = s.finger_pointer(ev.tfinger.touchId, ev.tfinger.fingerId);
      if (!id) break;
      // The number was read above, so the entry can go first; it is already free again while the
      // stage handles the release.
      s.fingers.erase({ev.tfinger.touchId, ev.tfinger.fingerId});
      Point p = b.clamped(finger_at(ev.tfinger.x, ev.tfinger.y));
      stage.pointerUp(id, p.x, p.y);
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode k = ev.key.keysym.sym;
      // Tested after Backspace and before the other keys, so holding Enter, Escape or F11 acts
      // once.
      bool repeat = ev.key.repeat != 0;
      if (k == SDLK_BACKSPACE) stage.keyDown(Key::Backspace);  // held down: repeats
      else if (repeat) break;
      else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) stage.keyDown(Key::Enter);
      else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) stage.keyDown(Key::Escape);
      else if (k == SDLK_F11) set_fullscreen(!fullscreen());
      break;
    }
    case SDL_TEXTINPUT:
      if (stage.focus()) stage.textInput(ev.text.text);
      break;
    default: break;
  }
  // Reached after every kind of event, since a press or a key may have moved the focus.
  s.sync_text_input(stage);
}

void Window::present(const Stage& stage) { impl_->show(stage, nullptr); }

void Window::run(Stage& stage) {
  Impl& s = *impl_;
  if (!s.window) return;
  s.quit = false;
  s.dirty = true;
  // The stage's clock is the wall clock moved by `base`; skipping after a stall moves base.
  int64_t base = stage.nowMicros() - wall_micros();
  while (!s.quit) {
    SDL_Event ev;
    while (!s.quit && sdl().SDL_PollEvent(&ev)) handle_event(stage, ev);
    if (s.quit) break;

    int64_t target = wall_micros() + base;
    if (target - stage.nowMicros() > kMaxCatchUpMicros) {
      // With the stage at 5 s and the target at 8 s, base drops by 2 s and the target becomes 6 s.
      // Moving base drops those 2 s for good; otherwise the next turn would try to catch them up.
      base -= target - stage.nowMicros() - kMaxCatchUpMicros;
      target = stage.nowMicros() + kMaxCatchUpMicros;
    }
    // Taken before the advance, so the comparison below tells whether a frame ran.
    uint64_t frames = stage.frameCount();
    if (target > stage.nowMicros()) stage.advanceTo(target);
    // Something the stage ran while advancing may have called request_quit().
    if (s.quit) break;
    // A frame that shows what the last one showed is neither drawn nor
    // presented; one that changed is drawn only where it changed.
    if (s.dirty) {
      present(stage);
    } else if (stage.frameCount() != frames) {
      std::vector<Rect> areas = s.renderer.changed_areas(stage, s.box(&stage).scale);
      if (!areas.empty()) s.show(stage, &areas);
    }
    // Called here too, because a frame can change the focus without any event.
    s.sync_text_input(stage);

    int64_t wait_us = stage.nextDueMicros() - (wall_micros() + base);
    // Rounded up to whole milliseconds: 1500 microseconds wait 2 ms. Rounding down would wake too
    // early and spin through turns with nothing due. An overdue time gives 0, so there is no
    // sleep.
    int wait_ms = int(std::clamp<int64_t>((wait_us + 999) / 1000, 0, kMaxWaitMs));
    // The wait takes the event off SDL's queue, so it must be handled here or it would be lost.
    if (wait_ms > 0 && sdl().SDL_WaitEventTimeout(&ev, wait_ms)) handle_event(stage, ev);
  }
}

}  // namespace platform
