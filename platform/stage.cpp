/*
 * Runs a display tree on a microsecond clock and routes pointer, key and text input into it.
 * advanceTo steps to whichever is due next, a timer or a frame, draining the inbox before each
 * step; a frame advances the clips, then calls the frame listeners, then afterFrame. Pointer calls
 * hit-test the tree, settle Out and Over, then dispatch from the target up its parents. Callbacks
 * may change the tree or the listener lists, so the loops work on held pointers or copies and look
 * again at what is disposed.
 */
#include "platform/stage.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/clip.h"
#include "platform/text.h"

namespace platform {
namespace {
thread_local Stage* g_current = nullptr;
// A headless run waits this long in real time for work in flight before it
// gives up holding the clock (the HTTP client fails a request well before).
constexpr auto kHoldSlice = std::chrono::milliseconds(50);
constexpr int kHoldSlicesMax = 200;  // 10 s
}  // namespace

Stage::Stage(double width, double height) : width_(width), height_(height) {
  top_ = make<Sprite>();
  top_->root_stage_ = this;
  g_current = this;
}

Stage::~Stage() {
  top_->dispose();
  // Others may still hold the top sprite, so its raw pointer back here is cleared.
  top_->root_stage_ = nullptr;
  // An earlier stage on this thread is not made current again.
  if (g_current == this) g_current = nullptr;
}

Stage* Stage::current() { return g_current; }

// ---- clock ----

void Stage::setFrameRate(double fps) {
  // The negated range also refuses NaN; 0 would break the divisions by fps_.
  if (!(fps > 0 && fps <= 1000)) {
    std::fprintf(stderr, "stage: frame rate %g ignored\n", fps);
    return;
  }
  // The next frame comes one new period after the last one.
  frame_base_us_ = frame_base_us_ + int64_t(double(frame_index_) * 1e6 / fps_);
  // The base now stands at the last frame, worked out with the old rate. After 10 frames at 25 fps
  // it has moved 400000 us, and at 50 fps the next frame comes 20000 us later.
  frame_index_ = 0;
  fps_ = fps;
}

// Counted from the base, not added up frame by frame, so rounding does not build up: at 30 fps
// from base 0 the frames fall at 33333, 66666 and 100000 us.
int64_t Stage::nextFrameMicros() const { return frame_base_us_ + int64_t(double(frame_index_ + 1) * 1e6 / fps_); }

// Equal due times go to the lower order_. With no live timer *due is left untouched, which is why
// callers preset it to LLONG_MAX.
TimerPtr Stage::nextTimer(int64_t* due) const {
  const TimerRef* best = nullptr;
  for (const auto& r : timers_) {
    if (!r.live()) continue;
    const Timer* t = r.raw;
    if (!best || t->due_us_ < best->raw->due_us_ || (t->due_us_ == best->raw->due_us_ && t->order_ < best->raw->order_))
      best = &r;
  }
  if (!best) return nullptr;
  *due = best->raw->due_us_;
  return best->weak.lock();
}

int64_t Stage::nextDueMicros() const {
  int64_t due = LLONG_MAX;
  nextTimer(&due);
  return std::min(due, nextFrameMicros());
}

// Scheduling a listed timer again changes nothing. The address alone is not enough to match, as a
// new timer may sit where a freed one was.
void Stage::schedule(const TimerPtr& timer) {
  for (const auto& r : timers_)
    if (r.raw == timer.get() && !r.weak.expired()) return;
  // Drop timers that are gone or stopped; a stopped one is scheduled again at its start.
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const TimerRef& r) { return !r.live(); }),
                timers_.end());
  timers_.push_back(TimerRef{timer, timer.get()});
}

void Stage::drainInbox() {
  inbox_.drain();
  // Without the hold, only what has already arrived is run. With it, the call stays until nothing
  // is queued or in flight, so virtual time does not overtake real work.
  if (!hold_for_work_) return;
  int slices = 0;
  while (inbox_.in_flight() > 0 || !inbox_.empty()) {
    if (inbox_.empty() && !inbox_.wait(kHoldSlice)) {
      // Counted over the whole call and not reset when work arrives.
      if (++slices >= kHoldSlicesMax) {
        std::fprintf(stderr, "stage: work in flight for 10 s; the clock moves on\n");
        return;
      }
      continue;
    }
    inbox_.drain();
  }
}

void Stage::advanceTo(int64_t until_us) {
  for (;;) {
    drainInbox();
    int64_t tdue = LLONG_MAX;
    // Chosen afresh on each pass, since the last callback may have scheduled or stopped timers or
    // changed the frame rate.
    TimerPtr t = nextTimer(&tdue);
    int64_t fdue = nextFrameMicros();
    int64_t next = std::min(tdue, fdue);
    // Something due exactly at until_us still runs.
    if (next > until_us) break;
    // The clock never goes back: an overdue timer fires at the present time.
    now_us_ = std::max(now_us_, next);
    // A timer due at the same microsecond as a frame goes first; the frame stays due for a later
    // pass.
    if (t && tdue <= fdue) {
      t->fire();
    } else {
      frameTick();
    }
  }
  now_us_ = std::max(now_us_, until_us);
  drainInbox();
}

// ---- frames ----

void Stage::collectClips(DisplayObject* obj, std::vector<DisplayPtr>& out) const {
  // Lists parents before their children. A count of 0 skips the whole subtree, so a clip must be
  // included in its own clips_in_tree_.
  for (const auto& c : obj->children()) {
    if (c->clips_in_tree_ == 0) continue;
    if (c->movie_clip_) out.push_back(c);
    collectClips(c.get(), out);
  }
}

void Stage::frameTick() {
  ++frames_;
  // Counted before any callback runs, so nextFrameMicros called from one already gives the
  // following frame.
  ++frame_index_;
  // Taken out while the clips run: a script may tick the stage again.
  std::vector<DisplayPtr> clips = std::move(tick_clips_);
  clips.clear();
  collectClips(top_.get(), clips);
  for (auto& c : clips) {
    // A script earlier in this tick may have taken it off the stage.
    if (c->disposed() || c->stage() != this) continue;
    // The cast relies on movie_clip_, which collectClips tested.
    static_cast<MovieClip*>(c.get())->advance();
  }

  // While any tick is running, removed listeners are only marked; the outermost tick erases them,
  // so the indexes of an enclosing loop stay right.
  ++frame_listener_depth_;
  // Listeners added during this loop lie beyond n and wait for a later tick. Indexes are used
  // because adding may move the vector's storage.
  size_t n = frame_listeners_.size();
  for (size_t i = 0; i < n && i < frame_listeners_.size(); ++i) {
    if (frame_listeners_[i].removed) continue;
    if (frame_listeners_[i].has_owner) {
      auto o = frame_listeners_[i].owner.lock();
      if (!o || o->disposed()) {
        frame_listeners_[i].removed = true;
        continue;
      }
    }
    auto fn = frame_listeners_[i].fn;  // the listener may remove itself
    if (fn && *fn) (*fn)();
  }
  --frame_listener_depth_;
  if (frame_listener_depth_ == 0) {
    frame_listeners_.erase(std::remove_if(frame_listeners_.begin(), frame_listeners_.end(),
                                          [](const FrameListener& l) { return l.removed; }),
                           frame_listeners_.end());
  }
  if (afterFrame) afterFrame();
  // The clips are held to the end of the tick, as its listeners may look at
  // them; the room stays for the next tick.
  clips.clear();
  // A nested tick may have left its own buffer here; the larger one is kept.
  if (clips.capacity() > tick_clips_.capacity()) tick_clips_ = std::move(clips);
}

// Adding the same owner and key again keeps the first fn. A null owner makes a listener that stays
// until it is removed.
void Stage::addEnterFrame(DisplayObject* owner, const std::string& key, std::function<void()> fn) {
  if (hasEnterFrame(owner, key)) return;
  FrameListener l;
  if (owner) {
    l.owner = owner->weak_from_this();
    l.has_owner = true;
  }
  l.owner_raw = owner;
  l.key = key;
  l.fn = std::make_shared<const std::function<void()>>(std::move(fn));
  frame_listeners_.push_back(std::move(l));
}

void Stage::removeEnterFrame(DisplayObject* owner, const std::string& key) {
  for (auto& l : frame_listeners_)
    if (!l.removed && l.owner_raw == owner && l.key == key) {
      l.removed = true;
      // Frees the callback now; a tick in the middle of calling it holds its own shared copy.
      l.fn = nullptr;
    }
}

bool Stage::hasEnterFrame(DisplayObject* owner, const std::string& key) const {
  for (const auto& l : frame_listeners_)
    if (!l.removed && l.owner_raw == owner && l.key == key) {
      // An entry whose owner is gone does not count, so a new object at the same address can still
      // register.
      if (!l.has_owner) return true;
      auto o = l.owner.lock();
      if (o && !o->disposed()) return true;
    }
  return false;
}

// ---- pointers ----

namespace {

// Each object's stage matrix is made from its parent's on the way down (as
// the renderer makes it), not again up the parent chain for every object.
// `m` is o's stage matrix.

// Whether the visible parts of o's subtree cover the point (for mouseChildren false).
bool covers(const DisplayObject* o, const Matrix& m, Point p) {
  // The parts' own mouseEnabled and mouseChildren are not asked: the object that called for this
  // answers for its whole subtree.
  if (!o->visible) return false;
  if (o->contentContains(m.inverted().apply(p))) return true;
  for (const auto& c : o->children())
    if (covers(c.get(), m * c->matrix(), p)) return true;
  return false;
}

// Later children are tried first, and a child's hit wins over the object's own content. A nullptr
// lets the search go on to earlier siblings, then to the parent's content.
DisplayObject* hit(DisplayObject* o, const Matrix& m, Point p) {
  if (!o->visible) return nullptr;
  if (!o->mouseChildren) return o->mouseEnabled && covers(o, m, p) ? o : nullptr;
  const auto& kids = o->children();
  for (size_t i = kids.size(); i-- > 0;) {
    if (!kids[i]->visible) continue;
    if (DisplayObject* r = hit(kids[i].get(), m * kids[i]->matrix(), p)) return r;
  }
  if (o->mouseEnabled && o->contentContains(m.inverted().apply(p))) return o;
  return nullptr;
}

}  // namespace

DisplayObject* Stage::hitTarget(double x, double y) const {
  Graphics::Query query;
  return hit(top_.get(), top_->matrix(), Point{x, y});
}

// True when some object on the chain has a handler for this kind, which updateOver takes as a sign
// that the stage may have changed. A null target gives false.
bool Stage::dispatch(PointerKind kind, DisplayObject* target, int pointer, Point at) {
  if (!reaches(kind, target)) return false;
  // Hold the whole chain: a handler may remove or discard any of them.
  std::vector<DisplayPtr> chain;
  for (DisplayObject* o = target; o; o = o->parent()) {
    auto sp = o->weak_from_this().lock();
    if (sp) chain.push_back(std::move(sp));
  }
  PointerEvent ev;
  ev.kind = kind;
  ev.pointer = pointer;
  ev.stage = at;
  ev.target = target;
  int saved = current_pointer_;
  // startDrag without a pointer uses this one; the old value is put back for an enclosing
  // dispatch.
  current_pointer_ = pointer;
  for (auto& o : chain) {
    if (o->disposed()) continue;
    PointerHandler fn = o->handler(kind);
    if (!fn) continue;
    ev.current_target = o.get();
    fn(ev);
  }
  current_pointer_ = saved;
  return true;
}

bool Stage::reaches(PointerKind kind, const DisplayObject* target) {
  for (const DisplayObject* o = target; o; o = o->parent())
    if (o->has(kind)) return true;
  return false;
}

DisplayObject* Stage::updateOver(int pointer, Point at) {
  PointerState& st = pointers_[pointer];
  DisplayObject* now = hitTarget(at.x, at.y);
  auto before = st.over.lock();
  if (before.get() == now) return now;
  // Stored before Out is sent, so a nested pointer call from the handler starts from the new
  // target.
  st.over = now ? now->weak_from_this() : std::weak_ptr<DisplayObject>();
  // A handler may change the stage: look again after one has run.
  if (before && !before->disposed() && dispatch(PointerKind::Out, before.get(), pointer, at))
    now = hitTarget(at.x, at.y);
  if (now) {
    pointers_[pointer].over = now->weak_from_this();
    if (dispatch(PointerKind::Over, now, pointer, at)) now = hitTarget(at.x, at.y);
  }
  return now;
}

void Stage::pointerDown(int pointer, double x, double y) {
  Point at{x, y};
  // Stored before any handler runs, as startDrag reads its grab point from here.
  pointers_[pointer].pos = at;
  DisplayObject* target = updateOver(pointer, at);
  PointerState& st = pointers_[pointer];
  st.pressed = true;
  st.down = target ? target->weak_from_this() : std::weak_ptr<DisplayObject>();
  // Focus moves before the Down handlers run; pressing anything else leaves it where it was.
  if (auto* field = dynamic_cast<TextField*>(target); field && field->type() == TextField::Type::Input) setFocus(field);
  dispatch(PointerKind::Down, target, pointer, at);
}

void Stage::pointerMove(int pointer, double x, double y) {
  Point at{x, y};
  pointers_[pointer].pos = at;
  // Dragged objects move first, so the hit test finds them at their new places.
  moveDrags(pointer, at);
  dispatch(PointerKind::Move, updateOver(pointer, at), pointer, at);
}

void Stage::pointerUp(int pointer, double x, double y) {
  Point at{x, y};
  pointers_[pointer].pos = at;
  moveDrags(pointer, at);
  DisplayObject* target = updateOver(pointer, at);
  auto down = pointers_[pointer].down.lock();
  // The press is cleared before the Up and Click handlers run, and even when nothing is under the
  // pointer.
  pointers_[pointer].pressed = false;
  pointers_[pointer].down.reset();
  if (!target) return;
  // Keeps the target alive for the checks after its Up handlers.
  auto keep = target->weak_from_this().lock();
  dispatch(PointerKind::Up, target, pointer, at);
  // A click needs the same object at press and release, still on this stage after Up.
  if (down && down.get() == target && !target->disposed() && target->stage() == this)
    dispatch(PointerKind::Click, target, pointer, at);
}

// ---- dragging ----

void Stage::startDrag(DisplayObject* obj, std::optional<Rect> bounds, int pointer) {
  if (!obj) return;
  stopDrag(obj);
  if (pointer < 0) pointer = current_pointer_;
  Point at = pointers_[pointer].pos;
  Point in_parent = obj->parent() ? obj->parent()->globalToLocal(at) : at;
  Drag d;
  d.obj = obj->weak_from_this();
  d.pointer = pointer;
  // Keeps the grab point under the pointer: an object at x 100 grabbed at 130 has offset -30, so
  // moving to 150 puts it at 120.
  d.offset = Point{obj->x - in_parent.x, obj->y - in_parent.y};
  d.bounds = bounds;
  drags_.push_back(std::move(d));
}

// Also clears out drags whose object no longer exists.
void Stage::stopDrag(DisplayObject* obj) {
  drags_.erase(std::remove_if(drags_.begin(), drags_.end(),
                              [obj](const Drag& d) {
                                auto o = d.obj.lock();
                                return !o || o.get() == obj;
                              }),
               drags_.end());
}

bool Stage::dragging(const DisplayObject* obj) const {
  for (const auto& d : drags_)
    if (d.obj.lock().get() == obj) return true;
  return false;
}

void Stage::moveDrags(int pointer, Point at) {
  for (auto& d : drags_) {
    if (d.pointer != pointer) continue;
    auto o = d.obj.lock();
    if (!o || o->disposed()) continue;
    Point p = o->parent() ? o->parent()->globalToLocal(at) : at;
    double nx = p.x + d.offset.x, ny = p.y + d.offset.y;
    if (d.bounds && d.bounds->valid) {
      // Limits the object's position in its parent, not its edges: with a right bound of 200, 230
      // becomes 200.
      nx = std::clamp(nx, d.bounds->x, d.bounds->right());
      ny = std::clamp(ny, d.bounds->y, d.bounds->bottom());
    }
    o->x = nx;
    o->y = ny;
  }
}

// ---- keys and text ----

void Stage::setFocus(TextField* field) { focus_ = field ? field->weak_from_this() : std::weak_ptr<DisplayObject>(); }

// A field that is disposed or off this stage counts as unfocused. The cast holds because setFocus
// takes only text fields.
TextField* Stage::focus() const {
  auto f = focus_.lock();
  if (!f || f->disposed() || f->stage() != this) return nullptr;
  return static_cast<TextField*>(f.get());
}

void Stage::addKeyListener(DisplayObject* owner, std::function<void(Key)> fn) {
  // One listener per owner: a second call replaces the first, for a null owner too.
  removeKeyListener(owner);
  KeyListener l;
  if (owner) l.owner = owner->weak_from_this();
  l.owner_raw = owner;
  l.fn = std::move(fn);
  key_listeners_.push_back(std::move(l));
}

void Stage::removeKeyListener(DisplayObject* owner) {
  key_listeners_.erase(std::remove_if(key_listeners_.begin(), key_listeners_.end(),
                                      [owner](const KeyListener& l) { return l.owner_raw == owner; }),
                       key_listeners_.end());
}

void Stage::keyDown(Key key) {
  // The focused field is edited first, and the listeners still get the key.
  if (key == Key::Backspace) {
    if (TextField* f = focus()) f->backspace();
  }
  auto listeners = key_listeners_;  // a listener may add or remove listeners
  for (auto& l : listeners) {
    if (l.owner_raw) {
      auto o = l.owner.lock();
      if (!o || o->disposed()) continue;
    }
    if (l.fn) l.fn(key);
  }
}

void Stage::textInput(const std::string& utf8) {
  // Without a focused field the text is dropped.
  if (TextField* f = focus()) f->typeText(utf8);
}

}  // namespace platform
