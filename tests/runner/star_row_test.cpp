// A row of stars: each visible star the fairy touches is taken once, and only
// children named exactly as the row's stars count.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/runner/runner_world.h"
#include "platform/display.h"
#include "platform/graphics.h"

namespace runnertest {
namespace {

using namespace platform;

std::shared_ptr<Sprite> box(const std::string& name, double x) {
  auto s = make<Sprite>();
  s->name = name;
  auto g = std::make_shared<Graphics>();
  Shape r;
  r.kind = Shape::Kind::Rect;
  r.box = Rect::of(0, 0, 20, 20);
  r.fill = Paint::solid(Color::rgb(0xffcc00));
  g->shapes.push_back(r);
  s->art = g;
  s->x = x;
  return s;
}

TEST(StarRow, TakesEachTouchedVisibleStarOnce) {
  auto row = make<Sprite>();
  row->x = 100;  // the row's own place counts
  auto fairy = box("lumo", 110);
  struct Child {
    const char* name;
    double x;
    bool visible;
    bool taken;
  } children[] = {
      {"yl1", 0, true, true},     // under the fairy
      {"yl2", 500, true, false},  // far ahead
      {"yl3", 5, false, false},   // already taken
      {"yl01", 0, true, false},   // not a star's name
      {"yl21", 0, true, false},   // past the row's count
      {"yl", 0, true, false},     // no number
      {"y2", 0, true, false},     // another row's prefix
      {"yl4", 15, true, true},    // over the fairy's right side
      {"yl4", 0, true, false},    // a second child of the same name is no star
  };
  for (const Child& c : children) {
    auto s = box(c.name, c.x);
    s->visible = c.visible;
    row->addChild(s);
  }
  EXPECT_EQ(levels::runner::collectStars(*row, "yl", 20, *fairy), 2);
  for (size_t i = 0; i < std::size(children); ++i) {
    bool hidden = !row->children()[i]->visible;
    EXPECT_EQ(hidden, children[i].taken || !children[i].visible) << children[i].name << " #" << i;
  }
  EXPECT_EQ(levels::runner::collectStars(*row, "yl", 20, *fairy), 0) << "a taken star is not taken again";
}

}  // namespace
}  // namespace runnertest
