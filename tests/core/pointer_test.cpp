/*
 * Feeds a Stage with pointer, key and text input by hand and checks which display object receives
 * an event, and in what order. The shared fixture hangs a root box on the stage; its buttons write
 * what they receive to a log, which tests compare with an expected sequence. The stage remembers,
 * per pointer number, what the pointer is over and what it pressed, so the order of calls within a
 * test matters and later expectations build on earlier moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers.h"
#include "platform/stage.h"
#include "platform/text.h"

using namespace platform;

namespace {

struct PointerFixture : ::testing::Test {
  Stage stage;
  std::vector<std::string> log;
  std::shared_ptr<Sprite> root = test::box("root", 0, 0, 800, 480);
  void SetUp() override {
    // The root fills the stage, so it must not be a target itself; its children are still hit and
    // their events still bubble up to it.
    root->mouseEnabled = false;
    stage.top()->addChild(root);
  }
  std::shared_ptr<Sprite> button(const char* name, double x, double y) {
    auto b = test::box(name, x, y, 100, 50);
    root->addChild(b);
    for (PointerKind k :
         {PointerKind::Down, PointerKind::Up, PointerKind::Click, PointerKind::Over, PointerKind::Out}) {
      // The name is kept as a bare pointer, so callers must pass a string that outlives the
      // handler, such as a literal.
      b->on(k, [this, name, k](const PointerEvent& e) {
        // Indexed by the enum's value, so the order must match PointerKind's declaration and not
        // the loop above. "move" holds its place in the table although no Move handler is set
        // here.
        static const char* names[] = {"down", "up", "over", "out", "move", "click"};
        log.push_back(std::string(name) + " " + names[int(k)] + "@" + std::to_string(e.pointer));
      });
    }
    return b;
  }
  void tap(double x, double y, int pointer = 1) {
    stage.pointerDown(pointer, x, y);
    stage.pointerUp(pointer, x, y);
  }
};

// A second handler for the same kind replaces the first instead of joining it. Tests below rely on
// this to swap a button's logging handler for their own.
TEST_F(PointerFixture, OneHandlerPerKind) {
  auto b = test::box("b", 0, 0, 100, 100);
  root->addChild(b);
  int first = 0, second = 0;
  b->on(PointerKind::Down, [&](const PointerEvent&) { ++first; });
  b->on(PointerKind::Down, [&](const PointerEvent&) { ++second; });
  stage.pointerDown(1, 50, 50);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(PointerFixture, HiddenOrCoveredButtonsAreNotReached) {
  auto b = button("b", 0, 0);
  struct {
    const char* setup;
    bool reached;
  } cases[] = {{"plain", true},          {"hidden", false},      {"curtain", false},
               {"hidden curtain", true}, {"deaf curtain", true}, {"hidden parent", false}};
  for (auto& c : cases) {
    log.clear();
    std::string s = c.setup;
    auto curtain = test::box("curtain", 0, 0, 800, 480);
    // Whole-string comparison: "hidden curtain" must leave the button itself visible. Both flags
    // are set anew in each round, so no case leaks into the next.
    b->visible = s != "hidden";
    root->visible = s != "hidden parent";
    if (s.find("curtain") != std::string::npos) {
      root->addChild(curtain);
      curtain->visible = s != "hidden curtain";
      curtain->mouseEnabled = s != "deaf curtain";
    }
    tap(50, 25);
    bool reached = false;
    for (auto& l : log) reached |= l.rfind("b down", 0) == 0;
    EXPECT_EQ(reached, c.reached) << s;
    // Also runs in the rounds that never added the curtain, so removing a sprite that is not a
    // child has to be harmless.
    root->removeChild(curtain.get());
  }
}

TEST_F(PointerFixture, ClickNeedsDownAndUpOnTheSameObject) {
  button("a", 0, 0);
  button("b", 200, 0);
  stage.pointerDown(1, 50, 25);
  stage.pointerUp(1, 250, 25);
  // The release goes to b, which is under the pointer by then, but b was not pressed and a is no
  // longer under it, so neither gets a click.
  EXPECT_EQ(log, (std::vector<std::string>{"a over@1", "a down@1", "a out@1", "b over@1", "b up@1"}));
  log.clear();
  tap(250, 25);
  // No "b over" this time: pointer 1 has been over b since the release above.
  EXPECT_EQ(log, (std::vector<std::string>{"b down@1", "b up@1", "b click@1"}));
}

TEST_F(PointerFixture, TwoFingersAtOnceAndBubbling) {
  button("arrow", 0, 0);
  button("fire", 300, 0);
  int bubbled = 0;
  root->on(PointerKind::Down, [&](const PointerEvent& e) {
    ++bubbled;
    EXPECT_EQ(e.current_target, root.get());
  });
  stage.pointerDown(1, 50, 25);  // holds the arrow
  stage.pointerDown(2, 350, 25);
  stage.pointerUp(2, 350, 25);
  EXPECT_EQ(log, (std::vector<std::string>{"arrow over@1", "arrow down@1", "fire over@2", "fire down@2", "fire up@2",
                                           "fire click@2"}));
  // Both presses reach the root by bubbling, although the root is not a mouse target itself.
  EXPECT_EQ(bubbled, 2);
}

TEST_F(PointerFixture, MouseChildrenOffMakesTheClipTheTarget) {
  auto btn = test::box("btn", 0, 0, 100, 50);
  auto caption = std::make_shared<TextField>();
  caption->boxWidth = 200;  // wider than the button's own art
  btn->addChild(caption);
  btn->mouseChildren = false;
  root->addChild(btn);
  // x = 150 lies outside the 100 px art but inside the 200 px caption, so the child widens the hit
  // area while the button is reported as the target.
  EXPECT_EQ(stage.hitTarget(150, 10), btn.get());
}

// The press must survive its own target: the event still bubbles to the root after the handler has
// removed and released the button, and the release that follows makes no click.
TEST_F(PointerFixture, HandlerThatDiscardsItsButton) {
  auto b = test::box("b", 0, 0, 100, 50);
  root->addChild(b);
  int parent_saw = 0;
  root->on(PointerKind::Down, [&](const PointerEvent&) { ++parent_saw; });
  b->on(PointerKind::Down, [&](const PointerEvent&) {
    root->removeChild(b.get());
    b->dispose();
    b.reset();  // the last owner
  });
  b->on(PointerKind::Click, [&](const PointerEvent&) { ADD_FAILURE() << "click after discard"; });
  tap(50, 25);
  EXPECT_EQ(parent_saw, 1);
  EXPECT_EQ(b, nullptr);
}

TEST_F(PointerFixture, DragKeepsTheGrabOffsetWithinBounds) {
  auto fairy = test::box("fairy", 100, 100, 40, 40);
  root->x = 10;  // the parent's coordinates differ from the stage's
  root->addChild(fairy);
  fairy->on(PointerKind::Down, [&](const PointerEvent&) { stage.startDrag(fairy.get(), Rect::of(0, 50, 500, 300)); });
  stage.pointerDown(1, 120, 110);  // grabbed 10 px right and 10 down of its corner
  stage.pointerMove(1, 220, 160);
  // The corner is at stage x 220 - 10 = 210, which is 200 in the root's coordinates because the
  // root sits at 10.
  EXPECT_DOUBLE_EQ(fairy->x, 200);
  EXPECT_DOUBLE_EQ(fairy->y, 150);
  stage.pointerMove(1, 900, 0);  // clamped to the bounds
  EXPECT_DOUBLE_EQ(fairy->x, 500);
  // Unclamped, y would be 0 - 10 = -10; the bounds start at 50.
  EXPECT_DOUBLE_EQ(fairy->y, 50);
  stage.pointerMove(2, 300, 300);  // another finger does not move it
  EXPECT_DOUBLE_EQ(fairy->x, 500);
  stage.stopDrag(fairy.get());
  stage.pointerMove(1, 300, 300);
  EXPECT_DOUBLE_EQ(fairy->x, 500);
}

TEST_F(PointerFixture, InputFieldsTakeFocusTextAndEnter) {
  auto field = std::make_shared<TextField>(TextField::Type::Input);
  field->boxWidth = 200;
  field->maxChars = 5;
  field->multiline = false;
  field->displayAsPassword = true;
  root->addChild(field);
  int enters = 0;
  stage.addKeyListener(root.get(), [&](Key k) { enters += k == Key::Enter; });
  stage.pointerDown(1, 10, 10);
  EXPECT_EQ(stage.focus(), field.get());
  stage.textInput("ŞİFRE123");
  // The limit of 5 counts characters, not bytes: the first two letters take two bytes each in
  // UTF-8, and the digits are what gets cut.
  EXPECT_EQ(field->text(), "ŞİFRE");
  stage.keyDown(Key::Backspace);
  EXPECT_EQ(field->text(), "ŞİFR");
  // Only the shown text is masked; text() keeps returning what was typed.
  EXPECT_EQ(field->shownText(), "\u2022\u2022\u2022\u2022");
  stage.keyDown(Key::Enter);
  EXPECT_EQ(enters, 1);
}

// Out and Over handlers may change the stage: the event that follows them in
// the same move, press or release goes to what is under the pointer after
// they ran (the object under it is looked for again only once one has run).
TEST_F(PointerFixture, EventsAfterOverAndOutGoWhereThePointerIsThen) {
  auto back = button("back", 0, 0);
  auto shy = button("shy", 0, 0);  // above back; hides as the pointer comes over it
  auto peek = button("peek", 200, 0);
  shy->on(PointerKind::Over, [&](const PointerEvent&) {
    log.push_back("shy over");
    shy->visible = false;
  });
  for (auto& b : {back, shy, peek})
    b->on(PointerKind::Move, [this, name = b->name](const PointerEvent&) { log.push_back(name + " move"); });
  stage.pointerMove(1, 50, 25);
  // back gets the move but no "back over" in the same step, even though shy has just hidden
  // itself.
  EXPECT_EQ(log, (std::vector<std::string>{"shy over", "back move"}));
  // Leaving peek brings shy back, under the point the pointer goes to.
  stage.pointerMove(1, 250, 25);
  shy->visible = false;
  peek->on(PointerKind::Out, [&](const PointerEvent&) {
    log.push_back("peek out");
    shy->visible = true;
    // Without this, shy's Over handler would hide it again before the press arrives.
    shy->off(PointerKind::Over);
  });
  log.clear();
  tap(50, 25);
  EXPECT_EQ(log, (std::vector<std::string>{"peek out", "shy down@1", "shy up@1", "shy click@1"}));
  // No handler ran: the move goes to the object the over test found.
  log.clear();
  stage.pointerMove(1, 60, 25);
  EXPECT_EQ(log, (std::vector<std::string>{"shy move"}));
}

}  // namespace
