// Small builders shared by the engine tests.
#pragma once

#include <memory>

#include "platform/clip.h"
#include "platform/display.h"
#include "platform/graphics.h"

namespace test {

inline platform::GraphicsPtr box_art(double w, double h) {
  auto g = std::make_shared<platform::Graphics>();
  platform::Shape s;
  s.kind = platform::Shape::Kind::Rect;
  s.box = platform::Rect::of(0, 0, w, h);
  s.fill = platform::Paint::solid(platform::Color::rgb(0xff0000));
  g->shapes.push_back(s);
  return g;
}

// A sprite with a w x h box at (x, y).
inline std::shared_ptr<platform::Sprite> box(const char* name, double x, double y, double w, double h) {
  auto s = std::make_shared<platform::Sprite>();
  s->name = name;
  s->x = x;
  s->y = y;
  s->art = box_art(w, h);
  return s;
}

inline std::shared_ptr<platform::Timeline> frames(int n) {
  auto t = std::make_shared<platform::Timeline>();
  t->totalFrames = n;
  return t;
}

}  // namespace test
