#include <gtest/gtest.h>

#include "helpers.h"
#include "platform/find.h"
#include "platform/stage.h"

using namespace platform;

namespace {

TEST(DisplayList, OrderingAndPaths) {
  Stage stage;
  auto root = test::box("root", 0, 0, 1, 1);
  stage.top()->addChild(root);
  auto a = root->addChild(test::box("a", 0, 0, 1, 1));
  auto b = root->addChild(test::box("b", 0, 0, 1, 1));
  auto c = root->addChildAt(test::box("c", 0, 0, 1, 1), 0);
  auto name_order = [&] {
    std::string s;
    for (auto& k : root->children()) s += k->name;
    return s;
  };
  EXPECT_EQ(name_order(), "cab");
  root->bringToFront(c.get());
  EXPECT_EQ(name_order(), "abc");
  root->setChildIndex(c.get(), 1);
  EXPECT_EQ(name_order(), "acb");
  b->addChild(test::box("inner", 0, 0, 1, 1));
  EXPECT_EQ(stage.top()->find("root.b.inner")->name, "inner");
  EXPECT_EQ(root->find("#-1.inner")->name, "inner");
  EXPECT_EQ(root->find("#0"), a);
  EXPECT_EQ(root->find("#7"), nullptr);
  EXPECT_EQ(root->find("b.nothing"), nullptr);
  // Adding a child to another parent moves it.
  a->addChild(c);
  EXPECT_EQ(name_order(), "ab");
  EXPECT_EQ(c->parent(), a.get());
  EXPECT_TRUE(c->onStage());
  root->removeChild(a.get());
  EXPECT_FALSE(c->onStage());
}

TEST(DisplayList, CoordinatesAndScaleBySize) {
  Stage stage;
  auto outer = test::box("outer", 100, 50, 10, 10);
  outer->scaleX = 2;
  stage.top()->addChild(outer);
  auto inner = outer->addChild(test::box("inner", 10, 10, 20, 5));
  Point g = inner->localToGlobal({0, 0});
  EXPECT_DOUBLE_EQ(g.x, 120);
  EXPECT_DOUBLE_EQ(g.y, 60);
  Point l = inner->globalToLocal({140, 65});
  EXPECT_DOUBLE_EQ(l.x, 10);
  EXPECT_DOUBLE_EQ(l.y, 5);
  EXPECT_DOUBLE_EQ(outer->width(), 60);  // (0..30) * 2
  outer->setWidth(30);
  EXPECT_DOUBLE_EQ(outer->scaleX, 1);
  inner->setHeight(10);
  EXPECT_DOUBLE_EQ(inner->scaleY, 2);
}

TEST(HitTests, BoundsIgnoreVisibilityAndParkedObjectsMeetNothing) {
  Stage stage;
  auto fairy = test::box("fairy", 100, 100, 20, 20);
  auto stone = test::box("stone", 150, 100, 20, 20);
  stage.top()->addChild(fairy);
  stage.top()->addChild(stone);
  EXPECT_FALSE(fairy->hitTestObject(*stone));
  // A hidden child widens the clip's rectangle.
  auto reach = fairy->addChild(test::box("reach", 40, 0, 20, 20));
  reach->visible = false;
  EXPECT_TRUE(fairy->hitTestObject(*stone));
  stone->visible = false;
  EXPECT_TRUE(fairy->hitTestObject(*stone));  // hidden on the stage still collides
  stone->x = -1000;
  EXPECT_FALSE(fairy->hitTestObject(*stone));  // parked never does
  // Edges that only touch do not overlap.
  auto edge = test::box("edge", 120, 100, 5, 5);
  stage.top()->addChild(edge);
  fairy->removeChild(reach.get());
  EXPECT_FALSE(fairy->hitTestObject(*edge));
}

TEST(HitTests, PointAgainstExactOutline) {
  Stage stage;
  auto ball = std::make_shared<Sprite>();
  auto g = std::make_shared<Graphics>();
  Shape e;
  e.kind = Shape::Kind::Ellipse;
  e.box = Rect::of(0, 0, 100, 100);
  e.fill = Paint::solid(Color::rgb(0xffffff));
  g->shapes.push_back(e);
  Shape tri;
  tri.kind = Shape::Kind::Path;
  tri.path = {{PathOp::Kind::Move, {200, 0}, {}, {}},
              {PathOp::Kind::Line, {300, 0}, {}, {}},
              {PathOp::Kind::Line, {200, 100}, {}, {}},
              {PathOp::Kind::Close, {}, {}, {}}};
  tri.fill = e.fill;
  g->shapes.push_back(tri);
  ball->art = g;
  ball->x = 10;
  stage.top()->addChild(ball);
  struct {
    double x, y;
    bool bounds, shape;
  } cases[] = {
      {60, 50, true, true},    // centre of the circle
      {15, 5, true, false},    // inside the box, outside the round outline
      {220, 20, true, true},   // inside the triangle
      {300, 90, true, false},  // across the diagonal
      {400, 50, false, false},
  };
  for (auto& c : cases) {
    EXPECT_EQ(ball->hitTestPoint(c.x, c.y, false), c.bounds) << c.x << "," << c.y;
    EXPECT_EQ(ball->hitTestPoint(c.x, c.y, true), c.shape) << c.x << "," << c.y;
  }
}

// Hit tests and bounds keep what they read of art, and make each object's
// place from its parent's on the way down: art changed in place (shared by
// two objects), a moved or scaled parent and a removed child are all seen by
// the next test.
TEST(HitTests, KeptOutlinesAndPlacesFollowChanges) {
  Stage stage;
  auto shared = std::make_shared<Graphics>(*test::box_art(20, 20));
  auto holder = make<Sprite>();
  holder->x = 100;
  holder->y = 100;
  stage.top()->addChild(holder);
  auto left = make<Sprite>();
  auto right = make<Sprite>();
  left->art = right->art = shared;
  right->x = 50;
  holder->addChild(left);
  holder->addChild(right);
  auto tests = [&](std::vector<std::pair<Point, DisplayObject*>> cases, const char* what) {
    for (auto& [p, want] : cases) {
      EXPECT_EQ(stage.hitTarget(p.x, p.y), want) << what << " " << p.x << "," << p.y;
      EXPECT_EQ(holder->hitTestPoint(p.x, p.y, true), want != nullptr) << what << " " << p.x << "," << p.y;
    }
  };
  tests({{{110, 110}, left.get()}, {{160, 110}, right.get()}, {{135, 110}, nullptr}}, "as made");
  EXPECT_DOUBLE_EQ(holder->stageBounds().w, 70);
  shared->shapes[0].box = Rect::of(0, 0, 40, 20);
  tests({{{135, 110}, left.get()}, {{185, 110}, right.get()}, {{195, 110}, nullptr}}, "wider art");
  EXPECT_DOUBLE_EQ(holder->stageBounds().w, 90);
  EXPECT_DOUBLE_EQ(right->width(), 40);
  holder->x = 300;
  tests({{{135, 110}, nullptr}, {{335, 110}, left.get()}}, "moved holder");
  holder->scaleX = 2;
  tests({{{375, 110}, left.get()}, {{385, 110}, nullptr}, {{405, 110}, right.get()}}, "scaled holder");
  holder->removeChild(right.get());
  tests({{{405, 110}, nullptr}, {{310, 110}, left.get()}}, "right removed");
  EXPECT_DOUBLE_EQ(holder->stageBounds().w, 80);
}

}  // namespace

namespace {

// The panels' by-path helpers: a missing part or a part of another kind is
// left alone, never an error.
TEST(DisplayList, ShowAndWriteByPath) {
  auto root = test::box("root", 0, 0, 1, 1);
  auto panel = root->addChild(test::box("panel", 0, 0, 1, 1));
  auto field = std::make_shared<TextField>();
  field->name = "mesaj_txt";
  panel->addChild(field);
  setVisible(*root, "panel", false);
  EXPECT_FALSE(panel->visible);
  setVisible(*root, "panel.nothing", true);
  setText(*root, "panel.mesaj_txt", "BİR");
  EXPECT_EQ(field->text(), "BİR");
  EXPECT_EQ(findText(*root, "panel.mesaj_txt"), field);
  EXPECT_EQ(findText(*root, "panel"), nullptr);
  setText(*root, "panel", "x");  // not a text field
  setText(*root, "nothing.mesaj_txt", "x");
  EXPECT_EQ(field->text(), "BİR");
}

}  // namespace
