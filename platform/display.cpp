/*
 * Holds the tree of things on the stage and works out places, sizes and hits from it. A parent
 * owns its children through shared pointers in drawing order, while the link back up is a raw
 * pointer, so adding and removing go through attach(), which also keeps the ancestors' clip counts
 * right. No bounds or stage matrices are stored: each call multiplies matrices up the parent chain
 * and unites boxes down the tree.
 */
#include "platform/display.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/stage.h"
#include "platform/timer.h"

namespace platform {

DisplayObject::~DisplayObject() {
  // A child may be held elsewhere and live on, and its raw parent pointer would then dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

// ---- place ----

double DisplayObject::width() const {
  // Only this object's own matrix is applied, so the size is the one its parent sees: a 100 by 50
  // box turned 90 degrees is about 50 wide.
  Rect r = matrix().apply(localBounds());
  return r.valid ? r.w : 0;
}

double DisplayObject::height() const {
  Rect r = matrix().apply(localBounds());
  return r.valid ? r.h : 0;
}

void DisplayObject::setWidth(double w) {
  Rect r = localBounds();
  if (!r.valid || r.w == 0) return;
  double current = width();
  // A scale of 0 leaves nothing to multiply, so the scale is made from the unscaled box: w 100
  // over 50 gives 2. Otherwise the ratio keeps the sign, and a mirrored object stays mirrored.
  if (current == 0) {
    scaleX = w / r.w;
  } else {
    scaleX *= w / current;
  }
}

void DisplayObject::setHeight(double h) {
  Rect r = localBounds();
  if (!r.valid || r.h == 0) return;
  double current = height();
  if (current == 0) {
    scaleY = h / r.h;
  } else {
    scaleY *= h / current;
  }
}

// ---- pointer ----

void DisplayObject::on(PointerKind kind, PointerHandler fn) { handlers_[int(kind)] = std::move(fn); }
void DisplayObject::off(PointerKind kind) { handlers_[int(kind)] = nullptr; }
bool DisplayObject::has(PointerKind kind) const { return bool(handlers_[int(kind)]); }

// ---- tree ----

DisplayPtr DisplayObject::getChildAt(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[size_t(index)];
}

DisplayPtr DisplayObject::getChildByName(std::string_view child_name) const {
  for (const auto& c : children_)
    if (c->name == child_name) return c;
  return nullptr;
}

DisplayPtr DisplayObject::find(std::string_view path) const {
  DisplayPtr cur;
  const DisplayObject* at = this;
  while (!path.empty()) {
    size_t dot = path.find('.');
    std::string_view step = path.substr(0, dot);
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    if (!at) return nullptr;
    if (step.size() > 1 && step[0] == '#') {
      int n = 0;
      auto [p, ec] = std::from_chars(step.data() + 1, step.data() + step.size(), n);
      if (ec != std::errc() || p != step.data() + step.size()) return nullptr;
      // With 3 children "#-1" becomes 2, while "#-4" becomes -1, which getChildAt() turns into
      // null.
      if (n < 0) n += at->numChildren();
      cur = at->getChildAt(n);
    } else {
      cur = at->getChildByName(step);
    }
    if (!cur) return nullptr;
    at = cur.get();
  }
  return cur;
}

int DisplayObject::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return int(i);
  return -1;
}

void DisplayObject::attach(DisplayObject* new_parent) {
  // The old ancestors lose this subtree's clips before parent_ changes, since the count walks up
  // from the parent; with the order swapped they would keep them.
  if (parent_) parent_->countClips(-clips_in_tree_);
  parent_ = new_parent;
  if (parent_) parent_->countClips(clips_in_tree_);
}

void DisplayObject::countClips(int delta) {
  if (delta == 0) return;
  for (DisplayObject* p = this; p; p = p->parent_) p->clips_in_tree_ += delta;
}

DisplayPtr DisplayObject::addChild(DisplayPtr child) { return addChildAt(std::move(child), numChildren()); }

DisplayPtr DisplayObject::addChildAt(DisplayPtr child, int index) {
  // Adding an ancestor would close a ring of parents, and the loops that climb parent_ would never
  // end.
  if (!child || child.get() == this || child->contains(this)) {
    std::fprintf(stderr, "display: cannot add %s to itself or its own child\n", child ? child->name.c_str() : "(null)");
    return child;
  }
  if (child->parent_) {
    // Moving within the same parent keeps the index meaning "after removal".
    child->parent_->removeChild(child.get());
  }
  // Clamped after the removal, as the list may have shrunk: index 3 among 3 siblings becomes 2,
  // the end.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->attach(this);
  return child;
}

DisplayPtr DisplayObject::removeChild(DisplayObject* child) {
  int i = getChildIndex(child);
  if (i < 0) return nullptr;
  return removeChildAt(i);
}

DisplayPtr DisplayObject::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  DisplayPtr c = children_[size_t(index)];
  children_.erase(children_.begin() + index);
  c->attach(nullptr);
  return c;
}

void DisplayObject::removeChildren() {
  while (!children_.empty()) removeChildAt(numChildren() - 1);
}

void DisplayObject::setChildIndex(DisplayObject* child, int index) {
  int from = getChildIndex(child);
  if (from < 0) return;
  DisplayPtr keep = children_[size_t(from)];
  children_.erase(children_.begin() + from);
  // bringToFront() passes the full count, which is cut to the last place here. The parent stays
  // the same, so attach() is not needed.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
}

void DisplayObject::bringToFront(DisplayObject* child) { setChildIndex(child, numChildren()); }

bool DisplayObject::contains(const DisplayObject* other) const {
  for (const DisplayObject* p = other; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

// ---- coordinates ----

Matrix DisplayObject::stageMatrix() const {
  Matrix m = matrix();
  // The parent's matrix goes on the left, to act after the child's: x 10 inside a parent at x 100
  // with scale 2 lands at 120.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->matrix() * m;
  return m;
}

Rect DisplayObject::contentBounds() const { return art ? art->bounds() : Rect{}; }

bool DisplayObject::contentContains(Point p) const { return art && art->contains(p); }

Rect DisplayObject::localBounds() const {
  // Art shared by several objects in the subtree then has its outline compared once in this query,
  // not once per object.
  Graphics::Query query;
  Rect r = contentBounds();
  for (const auto& c : children_) r = r.united(c->matrix().apply(c->localBounds()));
  return r;
}

Rect DisplayObject::boundsIn(const DisplayObject* space) const {
  Matrix m = stageMatrix();
  // Both steps go into one matrix before the box is mapped; boxing in stage coordinates first
  // could make a turned object's bounds larger.
  if (space) m = space->stageMatrix().inverted() * m;
  return m.apply(localBounds());
}

// ---- hit tests ----

bool DisplayObject::hitTestObject(const DisplayObject& other) const { return hitTestRect(other.stageBounds()); }

bool DisplayObject::hitTestRect(const Rect& stage_rect) const { return stageBounds().intersects(stage_rect); }

namespace {
// `m` is o's stage matrix; each child's is made from it.
bool shape_hit(const DisplayObject& o, const Matrix& m, Point stage_pt) {
  if (o.contentContains(m.inverted().apply(stage_pt))) return true;
  for (const auto& c : o.children())
    if (shape_hit(*c, m * c->matrix(), stage_pt)) return true;
  return false;
}
}  // namespace

bool DisplayObject::hitTestPoint(double stage_x, double stage_y, bool shape) const {
  if (!shape) return stageBounds().contains(Point{stage_x, stage_y});
  Graphics::Query query;
  return shape_hit(*this, stageMatrix(), Point{stage_x, stage_y});
}

// ---- life ----

Stage* DisplayObject::stage() const {
  const DisplayObject* p = this;
  while (p->parent_) p = p->parent_;
  return p->root_stage_;
}

void DisplayObject::adoptTimer(const std::shared_ptr<Timer>& timer) {
  // Forget timers that are already gone, so a long-lived owner does not grow.
  timers_.erase(
      std::remove_if(timers_.begin(), timers_.end(), [](const std::weak_ptr<Timer>& t) { return t.expired(); }),
      timers_.end());
  timers_.push_back(timer);
}

void DisplayObject::dispose() {
  if (disposed_) return;
  // Set before anything else runs, so a dispose() that comes back to this object from onDispose()
  // or a child ends at once.
  disposed_ = true;
  for (auto& h : handlers_) h = nullptr;
  for (auto& w : timers_)
    if (auto t = w.lock()) t->kill();
  timers_.clear();
  onDispose();
  // Copy: a child's dispose may not change our list, but be safe.
  auto kids = children_;
  for (auto& c : kids) c->dispose();
}

}  // namespace platform
