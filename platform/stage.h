// The stage: the top of the display list and the one loop of the game.
//
// One thread handles one event at a time, each to its end: frame ticks, timer
// ticks, pointer and key events and the completions that other threads post
// to the inbox (server answers, advert events, reachability reports). All of
// them run on one virtual clock. Live play moves the clock with the wall
// clock; tests move it by hand, as fast as the CPU allows, so the same inputs
// give the same run.
//
// Order within one instant: inbox completions first, then timer ticks in the
// order their timers were started, then the frame tick. A frame tick first
// moves every playing clip on the stage one frame (in drawing order, parents
// before children), then calls the frame listeners in the order they were added.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/inbox.h"
#include "platform/timer.h"

namespace platform {

class TextField;

enum class Key { Enter, Backspace, Escape };

class Stage {
 public:
  explicit Stage(double width = 800, double height = 480);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // The stage that timers and services of this thread use (the last one made).
  static Stage* current();

  double stageWidth() const { return width_; }
  double stageHeight() const { return height_; }
  // The container at the top of the display list.
  const DisplayPtr& top() const { return top_; }

  // ---- clock ----
  int64_t nowMicros() const { return now_us_; }
  double nowMs() const { return double(now_us_) / 1000.0; }
  void setFrameRate(double fps);
  double frameRate() const { return fps_; }
  uint64_t frameCount() const { return frames_; }

  // Moves the clock to `until_us`, delivering every frame, timer and inbox
  // completion that falls due on the way, in time order.
  void advanceTo(int64_t until_us);
  void advanceBy(double ms) { advanceTo(now_us_ + int64_t(ms * 1000.0 + 0.5)); }
  // The next instant at which something is due (frame or timer).
  int64_t nextDueMicros() const;
  // Headless runs hold the clock still while work is in flight (an HTTP
  // request), waiting up to this long for it in real time before moving on.
  void setHoldForWork(bool hold) { hold_for_work_ = hold; }
  Inbox& inbox() { return inbox_; }

  // ---- per-frame listeners ----
  // Keyed by owner and name: adding the same pair again changes nothing.
  // Removing is safe from inside the listener itself.
  void addEnterFrame(DisplayObject* owner, const std::string& key, std::function<void()> fn);
  void removeEnterFrame(DisplayObject* owner, const std::string& key);
  bool hasEnterFrame(DisplayObject* owner, const std::string& key) const;
  // Called after every frame tick (the window redraws here).
  std::function<void()> afterFrame;

  // ---- pointers (stage coordinates) ----
  void pointerDown(int pointer, double x, double y);
  void pointerMove(int pointer, double x, double y);
  void pointerUp(int pointer, double x, double y);
  // The object that a pointer at (x, y) would reach, or null.
  DisplayObject* hitTarget(double x, double y) const;
  // The pointer of the event being handled now (for a drag started in a handler).
  int currentPointer() const { return current_pointer_; }

  // ---- dragging ----
  // The object follows the pointer with the offset it had at the grab; bounds
  // (in the parent's coordinates, for the object's x and y) are optional.
  void startDrag(DisplayObject* obj, std::optional<Rect> bounds = std::nullopt, int pointer = -1);
  void stopDrag(DisplayObject* obj);
  bool dragging(const DisplayObject* obj) const;

  // ---- keys and text ----
  void setFocus(TextField* field);
  TextField* focus() const;
  // One key listener per owner; replaced when added again.
  void addKeyListener(DisplayObject* owner, std::function<void(Key)> fn);
  void removeKeyListener(DisplayObject* owner);
  void keyDown(Key key);
  void textInput(const std::string& utf8);

  // ---- timers (used by Timer) ----
  void schedule(const TimerPtr& timer);

 private:
  struct FrameListener {
    std::weak_ptr<DisplayObject> owner;
    const DisplayObject* owner_raw = nullptr;
    bool has_owner = false;
    std::string key;
    // Shared, so that each frame holds it while it runs without copying it.
    std::shared_ptr<const std::function<void()>> fn;
    bool removed = false;
  };
  struct KeyListener {
    std::weak_ptr<DisplayObject> owner;
    const DisplayObject* owner_raw = nullptr;
    std::function<void(Key)> fn;
  };
  struct Drag {
    std::weak_ptr<DisplayObject> obj;
    int pointer = 1;
    Point offset;
    std::optional<Rect> bounds;
  };
  struct PointerState {
    Point pos;
    std::weak_ptr<DisplayObject> over;
    std::weak_ptr<DisplayObject> down;
    bool pressed = false;
  };

  void frameTick();
  void drainInbox();
  TimerPtr nextTimer(int64_t* due) const;
  int64_t nextFrameMicros() const;
  // Runs the handlers of `kind` from the target up its parents; false when
  // there was none to run (and so nothing changed).
  bool dispatch(PointerKind kind, DisplayObject* target, int pointer, Point at);
  static bool reaches(PointerKind kind, const DisplayObject* target);
  // Sends Out and Over as the object under the pointer changes; returns the
  // object under it once they have run.
  DisplayObject* updateOver(int pointer, Point at);
  void moveDrags(int pointer, Point at);
  void collectClips(DisplayObject* obj, std::vector<DisplayPtr>& out) const;

  double width_, height_;
  DisplayPtr top_;
  int64_t now_us_ = 0;
  double fps_ = 30;
  int64_t frame_base_us_ = 0;
  uint64_t frame_index_ = 0;  // frames since the last rate change
  uint64_t frames_ = 0;
  // The clips one frame tick advances, kept so that each tick reuses its room.
  std::vector<DisplayPtr> tick_clips_;
  bool hold_for_work_ = false;
  Inbox inbox_;
  // Held weakly. The loop looks for the next timer before every event, so it
  // reads the raw pointer, and only while the weak one has not expired: timers
  // are made and dropped on this thread alone.
  struct TimerRef {
    std::weak_ptr<Timer> weak;
    Timer* raw = nullptr;
    bool live() const { return !weak.expired() && raw->running_ && !raw->dead(); }
  };
  std::vector<TimerRef> timers_;
  uint64_t timer_order_ = 0;
  std::vector<FrameListener> frame_listeners_;
  int frame_listener_depth_ = 0;
  std::vector<KeyListener> key_listeners_;
  std::vector<Drag> drags_;
  std::map<int, PointerState> pointers_;
  std::weak_ptr<DisplayObject> focus_;
  int current_pointer_ = 1;
  friend class Timer;
};

}  // namespace platform
