// The display list. Every thing on the stage is a DisplayObject: it has an
// instance name, a place in its parent (x, y, scale, rotation), a visibility,
// art of its own drawn below its ordered children, and pointer handlers.
//
// Objects are held by shared_ptr; a parent owns its children. A handler that
// may outlive its object (a late server answer, a timer) holds a weak_ptr and
// does nothing once the object is gone or disposed.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/graphics.h"

namespace platform {

class DisplayObject;
class Stage;
class Timer;
using DisplayPtr = std::shared_ptr<DisplayObject>;

enum class PointerKind { Down, Up, Over, Out, Move, Click };
inline constexpr int kPointerKinds = 6;

struct PointerEvent {
  PointerKind kind = PointerKind::Down;
  int pointer = 1;                          // which finger (1 is the mouse or first finger)
  Point stage;                              // stage coordinates of the pointer
  DisplayObject* target = nullptr;          // the object the pointer is on
  DisplayObject* current_target = nullptr;  // the object whose handler runs now
};

using PointerHandler = std::function<void(const PointerEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject() = default;
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  std::string name;  // instance name

  // ---- place ----
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;  // degrees, clockwise
  double alpha = 1;
  bool visible = true;

  // Width and height as the parent sees them; setting one scales the object.
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);

  // ---- pointer ----
  bool mouseEnabled = true;   // false: the pointer passes through this object's own art
  bool mouseChildren = true;  // false: the subtree's hits land on this object
  // One handler per kind: wiring again replaces, never doubles.
  void on(PointerKind kind, PointerHandler fn);
  void off(PointerKind kind);
  bool has(PointerKind kind) const;
  const PointerHandler& handler(PointerKind kind) const { return handlers_[int(kind)]; }

  // ---- art ----
  GraphicsPtr art;  // own art, drawn below the children

  // ---- tree ----
  DisplayObject* parent() const { return parent_; }
  const std::vector<DisplayPtr>& children() const { return children_; }
  int numChildren() const { return int(children_.size()); }
  DisplayPtr getChildAt(int index) const;
  DisplayPtr getChildByName(std::string_view child_name) const;
  // "a.b.c" from this object; a step "#N" is the N-th child in drawing order
  // (from 0; "#-1" the last).
  DisplayPtr find(std::string_view path) const;
  int getChildIndex(const DisplayObject* child) const;  // -1 when not a child

  DisplayPtr addChild(DisplayPtr child);
  DisplayPtr addChildAt(DisplayPtr child, int index);
  DisplayPtr removeChild(DisplayObject* child);  // the removed child, or null
  DisplayPtr removeChildAt(int index);
  void removeChildren();
  void setChildIndex(DisplayObject* child, int index);
  void bringToFront(DisplayObject* child);
  bool contains(const DisplayObject* other) const;  // self or a descendant

  // ---- coordinates ----
  Matrix matrix() const { return Matrix::make(x, y, scaleX, scaleY, rotation); }
  Matrix stageMatrix() const;  // own coordinates to the stage's
  Point localToGlobal(Point p) const { return stageMatrix().apply(p); }
  Point globalToLocal(Point p) const { return stageMatrix().inverted().apply(p); }
  // Own content and every child (hidden ones included) in own coordinates.
  Rect localBounds() const;
  Rect boundsIn(const DisplayObject* space) const;  // null space: stage coordinates
  Rect stageBounds() const { return boundsIn(nullptr); }

  // ---- hit tests (visibility ignored) ----
  bool hitTestObject(const DisplayObject& other) const;
  // As hitTestObject, against a rectangle in stage coordinates (another
  // object's bounds, made once for many tests).
  bool hitTestRect(const Rect& stage_rect) const;
  // shape false: against the stage bounds; true: the exact outline of the art.
  bool hitTestPoint(double stage_x, double stage_y, bool shape = false) const;

  // ---- life ----
  Stage* stage() const;  // the stage this object is on, or null
  bool onStage() const { return stage() != nullptr; }
  // Discards the object: handlers, frame scripts and timers of it and of its
  // children are dropped and never run again. Does not remove it from its parent.
  void dispose();
  bool disposed() const { return disposed_; }

  // Called by Timer so that disposing the owner stops its timers.
  void adoptTimer(const std::shared_ptr<Timer>& timer);

  // ---- for subclasses and the renderer ----
  virtual Rect contentBounds() const;           // own content, own coordinates
  virtual bool contentContains(Point p) const;  // own content, exact
  virtual void onDispose() {}
  // Bumped when something the renderer caches (art, text) changes.
  uint64_t contentVersion() const { return content_version_; }
  void touchContent() { ++content_version_; }

 protected:
  friend class Stage;
  // For MovieClip: marks the object as one that the frame tick moves.
  struct ClipMark {};
  explicit DisplayObject(ClipMark) : movie_clip_(true), clips_in_tree_(1) {}
  Stage* root_stage_ = nullptr;  // set on the stage's top container only

 private:
  void attach(DisplayObject* new_parent);
  void countClips(int delta);
  DisplayObject* parent_ = nullptr;
  // The frame tick walks only the subtrees that hold a clip: each object
  // counts the clips in its subtree (itself included), kept as children come
  // and go.
  bool movie_clip_ = false;
  int clips_in_tree_ = 0;
  std::vector<DisplayPtr> children_;
  std::array<PointerHandler, kPointerKinds> handlers_;
  std::vector<std::weak_ptr<Timer>> timers_;
  bool disposed_ = false;
  uint64_t content_version_ = 0;
};

// A plain container with art, as a Sprite.
class Sprite : public DisplayObject {};

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace platform
