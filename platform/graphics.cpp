/*
 * Answers bounds and point tests for a list of shapes from a kept outline. keep_outline() comes
 * before each use of it: it compares the shapes with the copy they were last built from and, if
 * something differs, flattens the paths to polygons and remakes the boxes. A point test then
 * narrows from the box around everything to the exact rule for each shape's kind. Within one Query
 * the comparison is made once per object, so shapes changed after it are not seen until the query
 * ends.
 */
#include "platform/graphics.h"

#include <cmath>
#include <cstring>

namespace platform {
namespace {

constexpr int kCurveSteps = 16;

thread_local int g_query_depth = 0;
thread_local uint64_t g_query = 0;  // the outermost query running now, or the last one

bool same_point(Point a, Point b) { return a.x == b.x && a.y == b.y; }

bool same_op(const PathOp& a, const PathOp& b) {
  return a.kind == b.kind && same_point(a.p1, b.p1) && same_point(a.p2, b.p2) && same_point(a.p3, b.p3);
}

// Equal bytes are equal steps, so a path that still holds the bytes it was
// kept from is passed by one memcmp; only one that differs is looked at step
// by step (the bytes between a step's kind and its points may differ).
bool same_ops(const PathOp* a, const PathOp* b, size_t n) {
  if (n == 0 || std::memcmp(a, b, n * sizeof(PathOp)) == 0) return true;
  for (size_t k = 0; k < n; ++k)
    if (!same_op(a[k], b[k])) return false;
  return true;
}

// The valid flag is left out, since the kept boxes are made valid whatever the shape's own flag
// says.
bool same_rect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool finite_point(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Non-zero winding, the rule the renderer fills with; the last point joins the first.
int winding(const Point* poly, size_t n, Point p) {
  // Each edge takes in its lower y and leaves out its upper one, so a corner at the height of p is
  // not counted twice. For p (5, 5) in the square 0 to 10, the right edge gives 0 * 5 - (-5) * 10
  // = 50, so w is 1.
  int w = 0;
  for (size_t i = 0; i < n; ++i) {
    Point a = poly[i], b = poly[(i + 1) % n];
    if (a.y <= p.y) {
      if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++w;
    } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
      --w;
    }
  }
  return w;
}

Rect path_bounds(const std::vector<PathOp>& path) {
  Rect r;
  auto add = [&r](Point p) { r = r.united(Rect::of(p.x, p.y, 0, 0)); };
  for (const auto& op : path) {
    if (op.kind == PathOp::Kind::Close) continue;
    add(op.p1);
    // Control points count too, so the box holds the whole curve but may exceed it: from (0, 0) by
    // (0, 40) and (10, 40) to (10, 0) it is 40 high, while the curve reaches 30.
    if (op.kind == PathOp::Kind::Curve) {
      add(op.p2);
      add(op.p3);
    }
  }
  return r;
}

bool in_round_rect(const Rect& b, double radius, Point p) {
  if (!b.contains(p)) return false;
  // The limit keeps the clamps below in order, low end first: a 40 by 20 box with radius 15 uses
  // 10. The point is in when it lies within r of the inner box; (1, 1) is 9 and 9 away from (10,
  // 10), 162 against 100, so outside.
  double r = std::min(radius, std::min(b.w, b.h) / 2);
  double cx = std::clamp(p.x, b.x + r, b.right() - r);
  double cy = std::clamp(p.y, b.y + r, b.bottom() - r);
  double dx = p.x - cx, dy = p.y - cy;
  return dx * dx + dy * dy <= r * r + 1e-9;
}

bool in_ellipse(const Rect& b, Point p) {
  if (b.w <= 0 || b.h <= 0) return false;
  double rx = b.w / 2, ry = b.h / 2;
  double dx = (p.x - (b.x + rx)) / rx, dy = (p.y - (b.y + ry)) / ry;
  return dx * dx + dy * dy <= 1.0;
}

// The bounds of the shapes as they are now (the kept ones are made with this).
Rect shapes_bounds(const std::vector<Shape>& shapes) {
  Rect r;
  for (const auto& s : shapes) {
    Rect b = s.kind == Shape::Kind::Path ? path_bounds(s.path) : s.box;
    if (!b.valid && s.kind != Shape::Kind::Path) b = Rect::of(s.box.x, s.box.y, s.box.w, s.box.h);
    if (s.stroke.visible() && s.stroke_width > 0 && b.valid) {
      double h = s.stroke_width / 2;
      b = Rect::of(b.x - h, b.y - h, b.w + 2 * h, b.h + 2 * h);
    }
    r = r.united(b);
  }
  return r;
}

}  // namespace

Graphics::Query::Query() {
  // Only the outermost Query takes a new number; nested ones share it, and with it the checks
  // already made.
  if (g_query_depth++ == 0) ++g_query;
}

Graphics::Query::~Query() { --g_query_depth; }

void Graphics::keep_outline() const {
  if (g_query_depth > 0 && checked_in_ == g_query) return;
  if (!outline_current()) make_outline();
  if (g_query_depth > 0) checked_in_ = g_query;
}

Rect Graphics::bounds() const {
  keep_outline();
  return bounds_;
}

bool Graphics::outline_current() const {
  if (!hit_made_ || hit_shapes_.size() != shapes.size()) return false;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    const HitShape& h = hit_shapes_[i];
    double grow = s.stroke.visible() ? s.stroke_width / 2 : 0;
    if (s.kind != h.kind || !same_rect(s.box, h.box) || s.radius != h.radius || grow != h.grow ||
        s.path.size() != h.op_count)
      return false;
    if (!same_ops(s.path.data(), hit_ops_.data() + h.ops, h.op_count)) return false;
  }
  return true;
}

// Flattens each path into polygons (one per sub-path) and puts a box around
// every point that a shape's test can accept.
void Graphics::make_outline() const {
  hit_shapes_.clear();
  hit_ops_.clear();
  hit_polys_.clear();
  hit_points_.clear();
  hit_box_ = Rect{};
  auto take = [this](const Rect& r) {
    // One NaN could spread through the union and then fail the first test in contains() for every
    // shape.
    if (r.w >= 0 && r.h >= 0 && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.right()) &&
        std::isfinite(r.bottom()))
      hit_box_ = hit_box_.united(r);
  };
  auto add_point = [this](Point q) {
    hit_points_.push_back(q);
    ++hit_polys_.back().count;
  };
  auto open_poly = [&](Point at) {
    // A polygon is a start index and a count, so its points must stay together and only the last
    // polygon may grow.
    hit_polys_.push_back(Poly{hit_points_.size(), 0});
    add_point(at);
  };
  for (const Shape& s : shapes) {
    HitShape h;
    h.kind = s.kind;
    h.box = Rect::of(s.box.x, s.box.y, s.box.w, s.box.h);
    h.radius = s.radius;
    h.grow = s.stroke.visible() ? s.stroke_width / 2 : 0;
    h.outer = Rect::of(h.box.x - h.grow, h.box.y - h.grow, h.box.w + 2 * h.grow, h.box.h + 2 * h.grow);
    h.ops = hit_ops_.size();
    h.op_count = s.path.size();
    hit_ops_.insert(hit_ops_.end(), s.path.begin(), s.path.end());
    h.polys = hit_polys_.size();
    if (s.kind != Shape::Kind::Path) {
      take(h.outer);
    } else {
      Point cur;
      for (const PathOp& op : s.path) {
        switch (op.kind) {
          case PathOp::Kind::Move:
            open_poly(op.p1);
            cur = op.p1;
            break;
          case PathOp::Kind::Line:
            if (hit_polys_.size() == h.polys) open_poly(cur);  // a path that starts without a move
            add_point(op.p1);
            cur = op.p1;
            break;
          case PathOp::Kind::Curve:
            if (hit_polys_.size() == h.polys) open_poly(cur);
            // Starts at 1, as t = 0 would repeat cur. At 16 the weights are 0, 0, 0 and 1, which
            // ends on p3 itself.
            for (int i = 1; i <= kCurveSteps; ++i) {
              double t = double(i) / kCurveSteps, u = 1 - t;
              double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
              add_point({b0 * cur.x + b1 * op.p1.x + b2 * op.p2.x + b3 * op.p3.x,
                         b0 * cur.y + b1 * op.p1.y + b2 * op.p2.y + b3 * op.p3.y});
            }
            cur = op.p3;
            break;
          case PathOp::Kind::Close:
            // No point is added, as winding() joins the last to the first itself.
            if (hit_polys_.size() > h.polys && hit_polys_.back().count > 0) cur = hit_points_[hit_polys_.back().first];
            break;
        }
      }
      // An edge with a point that is not finite never counts in the winding.
      h.outer = Rect{};
      // An empty path has no polygon, so the loop starts at the end and outer stays nothing.
      for (size_t i = h.polys < hit_polys_.size() ? hit_polys_[h.polys].first : hit_points_.size();
           i < hit_points_.size(); ++i) {
        if (!finite_point(hit_points_[i])) {
          h.finite = false;
          continue;
        }
        Rect at = Rect::of(hit_points_[i].x, hit_points_[i].y, 0, 0);
        take(at);
        h.outer = h.outer.united(at);
      }
    }
    h.poly_count = hit_polys_.size() - h.polys;
    hit_shapes_.push_back(h);
  }
  bounds_ = shapes_bounds(shapes);
  hit_made_ = true;
}

bool Graphics::shape_contains(const HitShape& h, Point p) const {
  switch (h.kind) {
    case Shape::Kind::Rect:
    case Shape::Kind::Image: return h.outer.contains(p);
    // The corner grows with a visible stroke: radius 10 under a stroke of 4 is tested as 12.
    case Shape::Kind::RoundRect: return in_round_rect(h.outer, h.radius + h.grow, p);
    case Shape::Kind::Ellipse: return in_ellipse(h.outer, p);
    case Shape::Kind::Path: {
      if (h.finite && !h.outer.contains(p)) return false;  // outside every edge
      int w = 0;
      for (size_t i = h.polys; i < h.polys + h.poly_count; ++i)
        w += winding(hit_points_.data() + hit_polys_[i].first, hit_polys_[i].count, p);
      // The sum over the sub-paths decides, so a hole drawn the other way round cancels: 1 - 1 =
      // 0.
      return w != 0;
    }
  }
  return false;
}

bool Graphics::contains(Point p) const {
  keep_outline();
  if (!hit_box_.contains(p)) return false;
  for (const HitShape& h : hit_shapes_)
    if (shape_contains(h, p)) return true;
  return false;
}

}  // namespace platform
