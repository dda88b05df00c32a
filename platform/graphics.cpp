#include "platform/graphics.h"

#include <cmath>

namespace platform {
namespace {

// Flattens a path into polygons (one per sub-path) for the point test.
std::vector<std::vector<Point>> flatten(const std::vector<PathOp>& path) {
  std::vector<std::vector<Point>> polys;
  Point cur;
  for (const auto& op : path) {
    switch (op.kind) {
      case PathOp::Kind::Move:
        polys.push_back({op.p1});
        cur = op.p1;
        break;
      case PathOp::Kind::Line:
        if (polys.empty()) polys.push_back({cur});
        polys.back().push_back(op.p1);
        cur = op.p1;
        break;
      case PathOp::Kind::Curve: {
        if (polys.empty()) polys.push_back({cur});
        const int steps = 16;
        for (int i = 1; i <= steps; ++i) {
          double t = double(i) / steps, u = 1 - t;
          double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
          polys.back().push_back({b0 * cur.x + b1 * op.p1.x + b2 * op.p2.x + b3 * op.p3.x,
                                  b0 * cur.y + b1 * op.p1.y + b2 * op.p2.y + b3 * op.p3.y});
        }
        cur = op.p3;
        break;
      }
      case PathOp::Kind::Close:
        if (!polys.empty() && !polys.back().empty()) cur = polys.back().front();
        break;
    }
  }
  return polys;
}

// Non-zero winding, the rule the renderer fills with.
int winding(const std::vector<Point>& poly, Point p) {
  int w = 0;
  size_t n = poly.size();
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
    if (op.kind == PathOp::Kind::Curve) {
      add(op.p2);
      add(op.p3);
    }
  }
  return r;
}

bool in_round_rect(const Rect& b, double radius, Point p) {
  if (!b.contains(p)) return false;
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

}  // namespace

Rect Graphics::bounds() const {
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

bool Graphics::contains(Point p) const {
  for (const auto& s : shapes) {
    Rect box = Rect::of(s.box.x, s.box.y, s.box.w, s.box.h);
    double grow = s.stroke.visible() ? s.stroke_width / 2 : 0;
    Rect outer = Rect::of(box.x - grow, box.y - grow, box.w + 2 * grow, box.h + 2 * grow);
    switch (s.kind) {
      case Shape::Kind::Rect:
      case Shape::Kind::Image:
        if (outer.contains(p)) return true;
        break;
      case Shape::Kind::RoundRect:
        if (in_round_rect(outer, s.radius + grow, p)) return true;
        break;
      case Shape::Kind::Ellipse:
        if (in_ellipse(outer, p)) return true;
        break;
      case Shape::Kind::Path: {
        int w = 0;
        for (const auto& poly : flatten(s.path)) w += winding(poly, p);
        if (w != 0) return true;
        break;
      }
    }
  }
  return false;
}

}  // namespace platform
