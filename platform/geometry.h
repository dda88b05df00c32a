// Points, rectangles and 2D affine matrices of the stage.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
  double x = 0, y = 0;
};

// An axis-aligned rectangle; `valid` is false for "nothing" (the bounds of an
// object with no content), which a union ignores and which meets nothing.
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool valid = false;

  static Rect of(double x, double y, double w, double h) { return Rect{x, y, w, h, true}; }
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  Point centre() const { return {x + w / 2, y + h / 2}; }

  Rect united(const Rect& o) const {
    if (!valid) return o;
    if (!o.valid) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return of(l, t, r - l, b - t);
  }
  // Touching edges do not count as overlapping.
  bool intersects(const Rect& o) const {
    return valid && o.valid && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
  bool contains(Point p) const { return valid && p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom(); }
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix make(double x, double y, double sx, double sy, double rotation_deg) {
    double r = rotation_deg * M_PI / 180.0;
    double cs = rotation_deg == 0 ? 1 : std::cos(r), sn = rotation_deg == 0 ? 0 : std::sin(r);
    return Matrix{cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after o: first o, then this.
  Matrix operator*(const Matrix& o) const {
    return Matrix{a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                  b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Matrix inverted() const {
    double det = a * d - b * c;
    if (det == 0) return Matrix{0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return Matrix{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Rect apply(const Rect& r) const {
    if (!r.valid) return r;
    Point p[4] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}), apply(Point{r.x, r.bottom()}),
                  apply(Point{r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
      l = std::min(l, q.x);
      t = std::min(t, q.y);
      rr = std::max(rr, q.x);
      bb = std::max(bb, q.y);
    }
    return Rect::of(l, t, rr - l, bb - t);
  }
};

}  // namespace platform
