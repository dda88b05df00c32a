// Time to draw one frame of a busy stage: a few hundred gradient shapes, text
// fields and nested clips, at the stage's size and at twice it.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/clip.h"
#include "platform/render.h"
#include "platform/stage.h"
#include "platform/text.h"

using namespace platform;

namespace {

// The parity of i picks the kind, and XOR with a multiple of i shifts both stop colours, so
// consecutive indexes differ. For i = 1 the paint is linear and its first stop is 0xffe080 ^
// 0x1327 = 0xfff3a7. The largest index used here, 236, still keeps the products within 24 bits.
Paint gradient_paint(int i) {
  Paint p;
  p.kind = i % 2 ? Paint::Kind::Linear : Paint::Kind::Radial;
  p.stops = {{0, Color::rgb(0xffe080 ^ uint32_t(i * 0x1327))}, {1, Color::rgb(0x4020a0 ^ uint32_t(i * 0x0711), 0.8)}};
  p.p0 = {0, 0};
  p.p1 = {40, 30};
  p.r1 = 30;
  return p;
}

// Shape i takes gradient seed + i, so neighbouring seeds share nine of ten gradients: seed 0 uses
// 0 to 9, seed 1 uses 1 to 10.
GraphicsPtr busy_art(int seed) {
  auto g = std::make_shared<Graphics>();
  for (int i = 0; i < 10; ++i) {
    Shape s;
    s.kind = Shape::Kind(i % 4);  // Rect, RoundRect, Ellipse, Path
    s.box = Rect::of(i * 6, i * 4, 40, 30);
    s.radius = 8;
    if (s.kind == Shape::Kind::Path) {
      s.path = {{PathOp::Kind::Move, {0, 0}, {}, {}},
                {PathOp::Kind::Curve, {20, -20}, {40, 20}, {60, 0}},
                {PathOp::Kind::Line, {30, 40}, {}, {}},
                {PathOp::Kind::Close, {}, {}, {}}};
    }
    s.fill = gradient_paint(seed + i);
    // Indexes 0, 3, 6 and 9 get a stroke, which falls once on each kind: Rect, Path, Ellipse and
    // RoundRect.
    if (i % 3 == 0) {
      s.stroke = Paint::solid(Color::rgb(0x202020));
      s.stroke_width = 2;
    }
    g->shapes.push_back(s);
  }
  return g;
}

// 30 objects of 10 shapes, every third a clip holding two more levels of
// clips, and ten text fields.
struct BusyStage {
  Stage stage;
  BusyStage() {
    for (int i = 0; i < 30; ++i) {
      auto tl = std::make_shared<Timeline>();
      tl->totalFrames = 2;
      // One art per frame, matching totalFrames. The offsets 100 and 200 keep the gradient indexes
      // of the two frames and the leaf apart.
      tl->art = {busy_art(i), busy_art(i + 100)};
      auto clip = make<MovieClip>(tl);
      // Six columns by five rows: the integer division puts clip 29 at x 660, y 370.
      clip->x = (i % 6) * 130 + 10;
      clip->y = (i / 6) * 90 + 10;
      clip->rotation = i * 7;
      clip->alpha = i % 5 == 0 ? 0.6 : 1;
      if (i % 3 == 0) {
        // mid plays the same timeline object as its parent, while the leaf below has art of its
        // own.
        auto mid = make<MovieClip>(tl);
        mid->x = 20;
        mid->scaleX = mid->scaleY = 0.5;
        auto leaf = make<Sprite>();
        leaf->art = busy_art(i + 200);
        leaf->y = 20;
        mid->addChild(leaf);
        clip->addChild(mid);
      }
      stage.top()->addChild(clip);
    }
    // Two rows of five fields, at y 300 and 380. Fields 0, 3, 6 and 9 are Input and also get a
    // background and border.
    for (int i = 0; i < 10; ++i) {
      auto f = make<TextField>(i % 3 ? TextField::Type::Dynamic : TextField::Type::Input);
      f->x = (i % 5) * 160;
      f->y = 300 + (i / 5) * 80;
      f->boxWidth = 150;
      f->boxHeight = 70;
      f->format.size = 16;
      f->format.bold = i % 2;
      f->setText("Peri " + std::to_string(i) + "\nŞeker ağacı: " + std::to_string(i * 150) + " puan, çok güzel");
      if (f->type() == TextField::Type::Input) {
        f->background = Paint::solid(Color::rgb(0xffffff));
        f->border = Paint::solid(Color::rgb(0x000000));
      }
      stage.top()->addChild(f);
    }
  }
};

void BM_DrawFrame(benchmark::State& state) {
  BusyStage busy;
  // Arg 1600 gives scale 2 and a 1600 by 960 surface.
  double scale = double(state.range(0)) / 800.0;
  int w = int(800 * scale), h = int(480 * scale);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  // Kept across iterations, so what it caches in one frame can serve the next.
  Renderer renderer;
  for (auto _ : state) {
    cairo_t* cr = cairo_create(surface);
    renderer.draw(cr, busy.stage, scale);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_DrawFrame)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);

// The same with every cache cold, for what the caches save.
void BM_DrawFrameCold(benchmark::State& state) {
  BusyStage busy;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 480);
  for (auto _ : state) {
    // Built inside the loop, so its construction and destruction are timed too.
    Renderer renderer;
    cairo_t* cr = cairo_create(surface);
    renderer.draw(cr, busy.stage, 1.0);
    cairo_destroy(cr);
  }
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_DrawFrameCold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
