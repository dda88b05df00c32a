// Graphics::contains against what the renderer fills: every pixel that is
// clearly inside (or clearly outside) a shape must answer so, on the first
// test, on every test after it (the kept outline) and after the shapes change.
#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/stage.h"

using namespace platform;

namespace {

constexpr int kW = 160, kH = 120;

// Coverage of the art drawn black on white: 0 empty .. 255 full, per pixel.
std::vector<int> coverage(const GraphicsPtr& art) {
  Stage stage(kW, kH);
  auto s = make<Sprite>();
  s->art = art;
  stage.top()->addChild(s);
  Renderer r;
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  cairo_t* cr = cairo_create(surf);
  r.draw(cr, stage, 1.0);
  cairo_destroy(cr);
  cairo_surface_flush(surf);
  std::vector<int> out(size_t(kW * kH));
  const unsigned char* d = cairo_image_surface_get_data(surf);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      out[size_t(y * kW + x)] = 255 - int(d[y * cairo_image_surface_get_stride(surf) + x * 4 + 1]);
  cairo_surface_destroy(surf);
  return out;
}

// Pixels whose whole neighbourhood is full or empty, tested at their centres
// against contains(); returns how many disagree and counts what was tested.
int disagreements(const Graphics& g, const std::vector<int>& cov, int* inside, int* outside) {
  int bad = 0;
  for (int y = 2; y < kH - 2; ++y)
    for (int x = 2; x < kW - 2; ++x) {
      bool full = true, empty = true;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          int c = cov[size_t((y + dy) * kW + x + dx)];
          full = full && c == 255;
          empty = empty && c == 0;
        }
      if (!full && !empty) continue;
      (full ? *inside : *outside) += 1;
      bad += g.contains(Point{x + 0.5, y + 0.5}) != full;
    }
  return bad;
}

Paint black() { return Paint::solid(Color::rgb(0x000000)); }

Shape shape(Shape::Kind kind, Rect box) {
  Shape s;
  s.kind = kind;
  s.box = box;
  s.fill = black();
  return s;
}

Shape path(std::vector<PathOp> ops) {
  Shape s;
  s.kind = Shape::Kind::Path;
  s.path = std::move(ops);
  s.fill = black();
  return s;
}

PathOp move(double x, double y) { return PathOp{PathOp::Kind::Move, {x, y}, {}, {}}; }
PathOp line(double x, double y) { return PathOp{PathOp::Kind::Line, {x, y}, {}, {}}; }
PathOp curve(Point a, Point b, Point c) { return PathOp{PathOp::Kind::Curve, a, b, c}; }
PathOp close() { return PathOp{PathOp::Kind::Close, {}, {}, {}}; }

void check(const std::shared_ptr<Graphics>& g, const std::string& what) {
  SCOPED_TRACE(what);
  std::vector<int> cov = coverage(g);
  for (int round = 0; round < 2; ++round) {  // the first test makes the outline, the second uses it
    int inside = 0, outside = 0;
    EXPECT_EQ(disagreements(*g, cov, &inside, &outside), 0) << "round " << round;
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, 20);
  }
}

TEST(HitOutline, AgreesWithTheDrawnShapes) {
  struct Case {
    const char* what;
    std::vector<Shape> shapes;
  } cases[] = {
      {"rect", {shape(Shape::Kind::Rect, Rect::of(20, 20, 60, 40))}},
      {"round rect", {[] {
         Shape s = shape(Shape::Kind::RoundRect, Rect::of(10, 10, 120, 90));
         s.radius = 35;
         return s;
       }()}},
      {"ellipse", {shape(Shape::Kind::Ellipse, Rect::of(15, 25, 130, 70))}},
      {"curved path", {path({move(20, 100), curve({20, 0}, {140, 0}, {140, 100}), line(80, 60), close()})}},
      {"ring (non-zero winding)",
       {path({move(10, 10), line(150, 10), line(150, 110), line(10, 110), close(), move(50, 40), line(50, 80),
              line(110, 80), line(110, 40), close()})}},
      {"two shapes far apart",
       {shape(Shape::Kind::Rect, Rect::of(5, 5, 30, 30)), shape(Shape::Kind::Ellipse, Rect::of(100, 60, 50, 50))}},
  };
  for (const Case& c : cases) {
    auto g = std::make_shared<Graphics>();
    g->shapes = c.shapes;
    check(g, c.what);
  }
}

// The kept outline follows the shapes: moved points, a new box, a shape more or less.
TEST(HitOutline, FollowsChangedShapes) {
  auto g = std::make_shared<Graphics>();
  g->shapes = {path({move(20, 20), line(70, 20), line(70, 70), close()}),
               shape(Shape::Kind::Rect, Rect::of(100, 10, 20, 20))};
  check(g, "before");
  EXPECT_TRUE(g->contains({115, 12}));
  EXPECT_FALSE(g->contains({130, 100}));

  g->shapes[0].path[1].p1 = {150, 20};  // in place: same size, same storage
  check(g, "a point moved");
  g->shapes[1].box = Rect::of(100, 80, 40, 30);
  check(g, "a box moved");
  EXPECT_FALSE(g->contains({115, 12}));
  EXPECT_TRUE(g->contains({130, 100}));
  g->shapes[1].kind = Shape::Kind::Ellipse;
  check(g, "a kind changed");
  g->shapes.push_back(shape(Shape::Kind::Rect, Rect::of(5, 90, 20, 20)));
  check(g, "a shape added");
  g->shapes.erase(g->shapes.begin());
  check(g, "a shape removed");
  g->shapes.clear();
  EXPECT_FALSE(g->contains({110, 90}));
}

// A query held around many tests (as a probe stepped until it is clear holds
// one) answers as the shapes are; the next query sees the shapes changed in
// place since the last one.
TEST(HitOutline, HeldQueriesSeeShapesChangedBetweenThem) {
  auto g = std::make_shared<Graphics>();
  g->shapes = {path({move(20, 20), line(70, 20), line(70, 70), close()}),
               shape(Shape::Kind::Rect, Rect::of(100, 10, 20, 20))};
  auto held_check = [&g](const char* what) {
    SCOPED_TRACE(what);
    auto drawn = std::make_shared<Graphics>();  // drawn apart, so that only the tests read g
    drawn->shapes = g->shapes;
    std::vector<int> cov = coverage(drawn);
    Graphics::Query held;
    for (int round = 0; round < 2; ++round) {
      int inside = 0, outside = 0;
      EXPECT_EQ(disagreements(*g, cov, &inside, &outside), 0) << "round " << round;
    }
  };
  held_check("before");
  g->shapes[0].path[1].p1 = {150, 20};
  held_check("a point moved");
  g->shapes[1].box = Rect::of(100, 80, 40, 30);
  held_check("a box moved");
  g->shapes.erase(g->shapes.begin());
  held_check("a shape removed");
}

}  // namespace
