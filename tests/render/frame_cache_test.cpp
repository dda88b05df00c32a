// What the renderer keeps from frame to frame: bitmaps of art per transform
// must be the art at that transform, and a frame is skipped only when it
// would show exactly what the last one showed.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/render.h"
#include "platform/stage.h"
#include "platform/text.h"

using namespace platform;

namespace {

// A window's picture: drawn whole once, then only where the renderer says it changed.
class Screen {
 public:
  Screen(const Stage& st, double scale)
      : scale_(scale),
        w_(int(st.stageWidth() * scale)),
        h_(int(st.stageHeight() * scale)),
        surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w_, h_)) {}
  ~Screen() { cairo_surface_destroy(surface_); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void draw(Renderer& r, const Stage& st, const std::vector<Rect>* areas = nullptr) {
    cairo_t* cr = cairo_create(surface_);
    if (areas) {
      for (const Rect& a : *areas) r.draw_area(cr, st, scale_, a);
    } else {
      r.draw(cr, st, scale_);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
  }
  // Draws what changed; false when nothing did.
  bool update(Renderer& r, const Stage& st) {
    std::vector<Rect> areas = r.changed_areas(st, scale_);
    if (!areas.empty()) draw(r, st, &areas);
    return !areas.empty();
  }
  std::vector<uint32_t> pixels() const {
    std::vector<uint32_t> out(size_t(w_) * size_t(h_));
    const unsigned char* d = cairo_image_surface_get_data(surface_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        out[size_t(y) * size_t(w_) + size_t(x)] =
            *reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(surface_) + x * 4) & 0xffffff;
    return out;
  }

 private:
  double scale_;
  int w_, h_;
  cairo_surface_t* surface_;
};

// The stage's pixels as one renderer draws the whole of it at one scale.
std::vector<uint32_t> pixels(Renderer& r, const Stage& st, double scale = 1.0) {
  Screen screen(st, scale);
  screen.draw(r, st);
  return screen.pixels();
}

// What a renderer that has never drawn before makes of the stage.
std::vector<uint32_t> fresh(const Stage& st, double scale = 1.0) {
  Renderer r;
  return pixels(r, st, scale);
}

size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// The largest difference of one colour channel between two pictures.
int largest_difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return 255;
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16})
      most = std::max(most, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
  return most;
}

// A star: a curved path with a gradient and a stroke, so a wrong transform shows.
GraphicsPtr star_art() {
  auto g = std::make_shared<Graphics>();
  Shape s;
  s.kind = Shape::Kind::Path;
  for (int i = 0; i < 10; ++i) {
    double a = i * M_PI / 5, r = i % 2 ? 8 : 20;
    PathOp op;
    op.kind = i == 0 ? PathOp::Kind::Move : PathOp::Kind::Line;
    op.p1 = {r * std::cos(a), r * std::sin(a)};
    s.path.push_back(op);
  }
  s.path.push_back(PathOp{PathOp::Kind::Curve, {30, 10}, {10, 30}, {20, 0}});
  s.path.push_back(PathOp{PathOp::Kind::Close, {}, {}, {}});
  s.fill.kind = Paint::Kind::Radial;
  s.fill.p0 = {0, 0};
  s.fill.r1 = 20;
  s.fill.stops = {{0, Color::rgb(0xffee00)}, {1, Color::rgb(0xc03000)}};
  s.stroke = Paint::solid(Color::rgb(0x202060));
  s.stroke_width = 1.5;
  g->shapes.push_back(s);
  return g;
}

Shape box_shape(Rect box, uint32_t rgb) {
  Shape s;
  s.kind = Shape::Kind::Rect;
  s.box = box;
  s.fill = Paint::solid(Color::rgb(rgb));
  return s;
}

GraphicsPtr box_art(Rect box, uint32_t rgb) {
  auto g = std::make_shared<Graphics>();
  g->shapes.push_back(box_shape(box, rgb));
  return g;
}

// One art at many transforms at once, more than an art keeps bitmaps for, and
// different ones every frame: each frame must be what a cold renderer draws.
TEST(RenderBitmapCache, ManyTransformsOfOneArtDrawAsUncached) {
  Stage stage(800, 480);
  GraphicsPtr star = star_art();
  std::vector<std::shared_ptr<Sprite>> stars;
  for (int i = 0; i < 48; ++i) {
    auto s = make<Sprite>();
    s->art = star;
    stage.top()->addChild(s);
    stars.push_back(s);
  }
  Renderer warm, warm_big;
  Screen screen(stage, 1.0), big(stage, 1.5);
  screen.draw(warm, stage);
  big.draw(warm_big, stage);
  for (int frame = 0; frame < 6; ++frame) {
    for (int i = 0; i < 48; ++i) {
      int k = (i + frame * 7) % 48;  // transforms wander from star to star
      Sprite& s = *stars[size_t(i)];
      s.x = 40 + (i % 12) * 62 + 0.3 * frame;
      s.y = 60 + (i / 12) * 100 + 0.45 * k;
      s.scaleX = 0.6 + 0.05 * k;
      s.scaleY = 0.6 + 0.05 * ((k * 5) % 48) / 2;
      s.rotation = k * 7.5;
      s.alpha = k % 5 == 0 ? 0.5 : 1;
    }
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_TRUE(screen.update(warm, stage));
    EXPECT_TRUE(big.update(warm_big, stage));
    EXPECT_EQ(differing(screen.pixels(), fresh(stage, 1.0)), 0u);
    EXPECT_EQ(differing(big.pixels(), fresh(stage, 1.5)), 0u);
  }
  EXPECT_GT(warm.cache_sizes().bitmap_bytes, 0u);
}

// A backdrop of opaque pixels as large as the stage (a sky) under a
// see-through layer that moves every frame (an ice path): what lies under the
// backdrop is not drawn and the backdrop is copied, so each frame must still
// be what a cold renderer draws, also where the backdrop does not reach, at
// a fade, or at a scale whose pixels do not line up with the stage.
TEST(RenderBitmapCache, OpaqueBackdropUnderAMovingLayer) {
  struct Case {
    const char* what;
    std::function<void(Sprite& backdrop, int frame)> step;
  } cases[] = {
      {"still", [](Sprite&, int) {}},
      {"moves under a pixel", [](Sprite& b, int f) { b.x = -0.3 * f; }},
      {"leaves part of the stage", [](Sprite& b, int f) { b.x = 12.0 * f; }},
      {"fades", [](Sprite& b, int f) { b.alpha = f % 2 ? 0.6 : 1; }},
      {"hides", [](Sprite& b, int f) { b.visible = f % 2 == 0; }},
  };
  for (const Case& c : cases)
    for (double scale : {1.0, 1.5, 1.37}) {
      SCOPED_TRACE(std::string(c.what) + " at scale " + std::to_string(scale));
      Stage stage(200, 120);
      auto under = make<Sprite>();
      under->art = star_art();
      under->x = 60;
      under->y = 50;
      auto backdrop = make<Sprite>();
      auto sky = std::make_shared<Graphics>();
      Shape bg = box_shape(Rect::of(0, 0, 200, 120), 0);
      bg.fill.kind = Paint::Kind::Linear;
      bg.fill.p1 = {0, 120};
      bg.fill.stops = {{0, Color::rgb(0x2a1b5e)}, {1, Color::rgb(0xffb08a)}};
      sky->shapes.push_back(bg);
      Shape cloud = box_shape(Rect::of(30, 20, 60, 20), 0);
      cloud.kind = Shape::Kind::Ellipse;
      cloud.fill = Paint::solid(Color{255, 255, 255, 0xb0});
      sky->shapes.push_back(cloud);
      backdrop->art = sky;
      auto ice = make<Sprite>();
      auto glass = std::make_shared<Graphics>();
      Shape pane = box_shape(Rect::of(10, 0, 180, 120), 0);
      pane.fill = Paint::solid(Color{216, 242, 255, 0x70});
      glass->shapes.push_back(pane);
      glass->shapes.push_back(star_art()->shapes[0]);
      ice->art = glass;
      for (auto& o : std::vector<DisplayPtr>{under, backdrop, ice}) stage.top()->addChild(o);
      Renderer r;
      Screen screen(stage, scale);
      screen.draw(r, stage);
      for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        c.step(*backdrop, frame);
        ice->y = 8.0 * frame - 20;
        EXPECT_TRUE(screen.update(r, stage));
        EXPECT_EQ(differing(screen.pixels(), fresh(stage, scale)), 0u);
        EXPECT_EQ(differing(pixels(r, stage, scale), fresh(stage, scale)), 0u);
      }
    }
}

// A road from x0 to x1: a ground and a stone every 300 units from x 0.
GraphicsPtr road_art(double x0, double x1) {
  auto art = std::make_shared<Graphics>();
  Shape ground = box_shape(Rect::of(x0, 60, x1 - x0, 800), 0);
  ground.fill.kind = Paint::Kind::Linear;
  ground.fill.p0 = {0, 60};
  ground.fill.p1 = {0, 120};
  ground.fill.stops = {{0, Color::rgb(0x5f8f4a)}, {1, Color::rgb(0x24361f, 0.5)}};
  art->shapes.push_back(ground);
  for (int i = 0; i < 12; ++i) {
    if (300.0 * i < x0 - 40 || 300.0 * i > x1 + 40) continue;
    Shape stone = star_art()->shapes[0];
    for (PathOp& op : stone.path)
      for (Point* q : {&op.p1, &op.p2, &op.p3}) *q = {q->x + 300.0 * i, q->y + 80};
    art->shapes.push_back(stone);
  }
  return art;
}

// Art far bigger than the stage (a level's whole road) moving across it: only
// the tiles in view are kept, and each frame is what a cold renderer draws,
// and (but for rounding) what it draws of the part of the road in view, small
// enough to be one bitmap.
TEST(RenderBitmapCache, BigArtIsKeptAsTilesInView) {
  for (double scale : {1.0, 1.5}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    Stage stage(200, 120), view(200, 120);
    auto road = make<Sprite>(), part = make<Sprite>();
    road->art = road_art(-300, 3700);
    view.top()->addChild(part);
    stage.top()->addChild(road);
    Renderer r;
    Screen screen(stage, scale);
    screen.draw(r, stage);
    for (int frame = 1; frame <= 6; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      road->x = part->x = -97.3 * frame;
      part->art = road_art(-road->x - 60, -road->x + 260);
      EXPECT_TRUE(screen.update(r, stage));
      EXPECT_EQ(differing(screen.pixels(), fresh(stage, scale)), 0u);
      // Gradients may round one step apart in bitmaps at other origins.
      EXPECT_LE(largest_difference(screen.pixels(), fresh(view, scale)), 1);
    }
    EXPECT_GT(r.cache_sizes().bitmap_bytes, 0u);
    EXPECT_LT(r.cache_sizes().bitmap_bytes, size_t(4000 * 860 * 4));
  }
}

// A small stage with one of each thing a frame shows: boxes, a clip whose
// frames have their own art, a keyframed child, and a text field.
struct DirtyStage {
  Stage stage{200, 120};
  std::shared_ptr<Sprite> box = make<Sprite>();
  std::shared_ptr<Sprite> group = make<Sprite>();
  std::shared_ptr<MovieClip> clip;
  std::shared_ptr<MovieClip> tweened;
  std::shared_ptr<TextField> field = make<TextField>();

  DirtyStage() {
    stage.setFrameRate(40);
    box->art = box_art(Rect::of(0, 0, 20, 20), 0xff0000);
    box->x = 10;
    box->y = 10;
    auto frames = std::make_shared<Timeline>();
    frames->totalFrames = 2;
    frames->art = {box_art(Rect::of(0, 0, 30, 10), 0x00a000), box_art(Rect::of(0, 0, 10, 30), 0x0000c0)};
    clip = make<MovieClip>(frames);
    clip->stop();
    clip->x = 50;
    clip->y = 10;
    // A child that moves from keyframe 1 to keyframe 3, then rests.
    auto moving = std::make_shared<Timeline>();
    moving->totalFrames = 3;
    Track t;
    t.name = "dot";
    t.make = [] {
      auto d = make<Sprite>();
      d->art = box_art(Rect::of(0, 0, 6, 6), 0x000000);
      return d;
    };
    t.keys = {Keyframe{1, 0, 0, 1, 1, 0, 1, true}, Keyframe{3, 40, 0, 2, 2, 0, 1, false}};
    moving->tracks.push_back(t);
    moving->stops = {3};
    tweened = make<MovieClip>(moving);
    tweened->x = 100;
    tweened->y = 60;
    field->x = 10;
    field->y = 70;
    field->boxWidth = 120;
    field->boxHeight = 30;
    field->setText("Peri");
    group->x = 150;
    group->y = 10;
    for (auto& o : std::vector<DisplayPtr>{box, clip, tweened, field, group}) stage.top()->addChild(o);
  }
};

// Each change must bring a redraw with the right pixels; an unchanged stage must not.
TEST(RenderDirty, EveryChangeRedrawsAndNothingElseDoes) {
  struct Case {
    const char* what;
    std::function<void(DirtyStage&)> change;
  } cases[] = {
      {"move", [](DirtyStage& d) { d.box->x += 1; }},
      {"move under a pixel", [](DirtyStage& d) { d.box->y += 0.25; }},
      {"hide", [](DirtyStage& d) { d.box->visible = false; }},
      {"fade", [](DirtyStage& d) { d.box->alpha = 0.5; }},
      {"scale", [](DirtyStage& d) { d.box->scaleX = 1.5; }},
      {"rotate", [](DirtyStage& d) { d.box->rotation = 30; }},
      {"parent moves", [](DirtyStage& d) { d.stage.top()->x = 3; }},
      {"frame change", [](DirtyStage& d) { d.clip->gotoAndStop(2); }},
      {"new art", [](DirtyStage& d) { d.box->art = box_art(Rect::of(0, 0, 20, 20), 0x00ffff); }},
      {"text change", [](DirtyStage& d) { d.field->setText("Peri kızı"); }},
      {"text colour", [](DirtyStage& d) { d.field->format.color = Color::rgb(0xff00ff); }},
      {"text box", [](DirtyStage& d) { d.field->boxWidth = 40; }},
      {"tween", [](DirtyStage& d) { d.stage.advanceBy(25); }},
      {"child added",
       [](DirtyStage& d) {
         auto c = make<Sprite>();
         c->art = box_art(Rect::of(0, 0, 8, 8), 0x808000);
         d.group->addChild(c);
       }},
      {"child removed", [](DirtyStage& d) { d.stage.top()->removeChild(d.box.get()); }},
      {"order", [](DirtyStage& d) { d.stage.top()->bringToFront(d.box.get()); }},
  };
  for (const Case& c : cases)
    for (double scale : {1.0, 1.5}) {
      SCOPED_TRACE(std::string(c.what) + " at scale " + std::to_string(scale));
      DirtyStage d;
      d.tweened->stop();  // the tween case moves it itself
      if (std::string(c.what) == "tween") d.tweened->play();
      if (std::string(c.what) == "order") d.box->x = 45;  // under the clip's art
      Renderer r;
      Screen screen(d.stage, scale);
      screen.draw(r, d.stage);
      EXPECT_FALSE(r.changed(d.stage, scale)) << "nothing changed yet";
      c.change(d);
      EXPECT_TRUE(screen.update(r, d.stage));
      EXPECT_EQ(differing(screen.pixels(), fresh(d.stage, scale)), 0u);
      EXPECT_FALSE(r.changed(d.stage, scale));
      EXPECT_TRUE(r.changed(d.stage, 2.0)) << "another scale is another picture";
    }
}

// Frames pass while nothing moves: the renderer sees no change, and once the
// tween has run to its last keyframe it sees none either.
TEST(RenderDirty, IdleFramesAreUnchanged) {
  DirtyStage d;
  Renderer r;
  pixels(r, d.stage);
  int changed = 0;
  for (int i = 0; i < 10; ++i) {
    d.stage.advanceBy(25);
    if (r.changed(d.stage, 1.0)) {
      ++changed;
      pixels(r, d.stage);
    }
  }
  EXPECT_EQ(changed, 2);  // the tween's frames 2 and 3, then it stops
  d.stage.advanceBy(1000);
  EXPECT_FALSE(r.changed(d.stage, 1.0));
  // A stone falling above the stage shows nothing until it reaches it.
  d.box->y = -300;
  EXPECT_TRUE(r.changed(d.stage, 1.0));
  pixels(r, d.stage);
  d.box->y = -100;
  EXPECT_FALSE(r.changed(d.stage, 1.0));
  d.box->y = -19;  // its lowest row comes on
  EXPECT_TRUE(r.changed(d.stage, 1.0));
  EXPECT_EQ(differing(pixels(r, d.stage), fresh(d.stage)), 0u);
  // A field that takes the focus shows its caret.
  auto input = make<TextField>(TextField::Type::Input);
  input->boxWidth = 50;
  d.stage.top()->addChild(input);
  pixels(r, d.stage);
  d.stage.setFocus(input.get());
  EXPECT_TRUE(r.changed(d.stage, 1.0));
}

}  // namespace
