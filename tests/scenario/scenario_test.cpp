/*
 * Runs small scripts through run_scenario against a real stage built from sample symbols, and
 * checks what each leaves behind. Scripts reach the stage through object paths, and read or write
 * the bound fields. Input handlers and a timer change those same fields, so a script can see the
 * effect of its own taps, keys and waits. Most scripts sit in one table and each gets a fresh
 * stage, because counters, text and the stage clock carry over from command to command. Saving a
 * picture and an unreadable script file have tests of their own.
 */
#include "platform/scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/clip.h"
#include "platform/library.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "platform/var.h"

using namespace platform;

namespace {

// The sample symbols on a stage, with counters on the things a script may reach.
struct Game {
  Stage stage{800, 480};
  Library lib;
  DisplayPtr root;
  FieldTable fields;
  // Counters are doubles because a number field is bound by the address of a double, and the
  // handlers write to the same variables that scripts read.
  double ok = 0, under = 0, cover = 0, ghost = 0, panel = 0, last_pointer = 0, keys = 0, ticks = 0, adclosed = 0;
  double puan = 0, half = 2.5;
  std::string durum;
  // Stays undefined until a script sets it, which the cases on printing and comparing undefined
  // depend on.
  Var dosyano;
  int scene = 3;
  TimerPtr timer;
  std::string out, err;

  // The handlers and bound fields keep the address of this object and its members, so a Game must
  // stay where it was built and not be copied or moved.
  Game() {
    // The clock checks in the table count in these frames: one tap ends at 25000 microseconds, and
    // the drag at 23 * 25000. A different rate would break both.
    stage.setFrameRate(40);  // 25 ms a frame
    lib.load_file(std::string(FAIRY_SOURCE_DIR) + "/tests/scenario/assets/symbols/sample.xml");
    root = lib.create("sample_root");
    stage.top()->addChild(root);
    auto p = root->find("panel");
    // Builds a handler that adds one to the given counter and notes which pointer pressed. The
    // "pointer numbers" case reads that note after down@2, press@3 and a plain tap, which counts
    // as pointer 1.
    auto counter = [this](double* n) {
      return [this, n](const PointerEvent& e) {
        *n += 1;
        last_pointer = e.pointer;
      };
    };
    p->on(PointerKind::Down, counter(&panel));
    p->find("ok")->on(PointerKind::Down, counter(&ok));
    p->find("under")->on(PointerKind::Down, counter(&under));
    p->find("ghost")->on(PointerKind::Down, counter(&ghost));
    // A raw pointer, since a handler holding a shared pointer to the object it is attached to
    // would keep that object alive in a cycle.
    DisplayObject* c = p->find("cover").get();
    c->on(PointerKind::Down, [this, c](const PointerEvent& e) {
      cover += 1;
      // The drag is tied to the pointer that pressed, so moves of another pointer number do not
      // take it over.
      stage.startDrag(c, std::nullopt, e.pointer);
    });
    // Ends the drag on release. The drag case proves it with a later "move 0 0", after which the
    // cover must still be at x 230.
    c->on(PointerKind::Up, [this, c](const PointerEvent&) { stage.stopDrag(c); });
    auto walker = std::dynamic_pointer_cast<MovieClip>(p->find("walker"));
    // The walker stands still until tapped. Its label is missing at first and is found on frame 5,
    // which gives the "until" case a path that starts to exist while the script waits.
    walker->on(PointerKind::Down, [w = walker.get()](const PointerEvent&) { w->gotoAndPlay(2); });
    stage.addKeyListener(root.get(), [this](Key k) {
      if (k == Key::Enter) keys += 1;
    });
    // The first tick falls at 1000 ms and the second at 2000 ms, so "wait 1500" sees exactly one,
    // and "until ticks == 1" stops with the clock at 1000000 microseconds.
    timer = Timer::create(root.get(), 1000);
    timer->onTick([this] { ticks += 1; });
    timer->start();
    // Adverts and forms are stage children, beside the root.
    auto advert = make<Sprite>();
    // The path "advert.close" starts with this name. As the sprite is not under root, the path
    // resolves only if stage children are searched too.
    advert->name = "advert";
    advert->y = 400;
    auto close = lib.create("okbtn_7");
    close->name = "close";
    close->on(PointerKind::Down, [this](const PointerEvent&) { adclosed += 1; });
    advert->addChild(close);
    stage.top()->addChild(advert);

    // Binds script names to member addresses, so "set puan -1.5" writes straight into puan. The
    // scene number is not bound here: it reaches scripts through the callback given in run().
    for (auto& [name, ptr] : std::initializer_list<std::pair<const char*, double*>>{{"ok", &ok},
                                                                                    {"under", &under},
                                                                                    {"cover", &cover},
                                                                                    {"ghost", &ghost},
                                                                                    {"panel", &panel},
                                                                                    {"last_pointer", &last_pointer},
                                                                                    {"keys", &keys},
                                                                                    {"ticks", &ticks},
                                                                                    {"adclosed", &adclosed},
                                                                                    {"puan", &puan},
                                                                                    {"half", &half}})
      fields.bind(name, ptr);
    // The bound type decides what "set" accepts: durum takes text and dosyano took a number in
    // place of undefined, while a text set into the number puan is a script error.
    fields.bind("durum", &durum);
    fields.bind("dosyano", &dosyano);
  }

  // Runs a script given as text and keeps both streams in out and err, so that a case can check
  // them after the call. The name "t.scn" is the prefix expected in messages such as "t.scn:2:
  // expect failed".
  ScenarioResult run(const std::string& script) {
    std::ostringstream o, e;
    ScenarioTarget t{&stage, root, &fields, [this] { return scene; }, nullptr};
    ScenarioResult r = run_scenario(script, "t.scn", t, o, e);
    out = o.str();
    err = e.str();
    return r;
  }
};

struct Case {
  const char* name;
  const char* script;
  // 0 when the script passes, 1 when an expect fails or an until times out, 2 when the script
  // itself is wrong or names something that does not exist.
  int status;
  // The script line that stopped the run, counted from 1 with blank lines included, or 0 on
  // success. In a repeat block it is the line inside the block, not the number of the pass.
  int line;
  const char* out;   // null: not checked
  const char* says;  // a part of stderr, null: none expected
  // Runs after the script, for things a script cannot read itself, such as the stage clock.
  std::function<bool(const Game&)> check = nullptr;
};

// Some rows fix rules that are easy to break. Unknown commands and unpaired repeats are found
// before anything runs, so "print 1" ahead of "fly" prints nothing. Text against a number compares
// by value ("10" > 9), but two texts compare by character ("10" < "9"). Undefined against a number
// fails even "!=". In the failing repeat, "ok < 3" holds for 1 and 2 and stops on the third pass
// with 3 < 3.
const Case kCases[] = {
    // pointers
    {"tap reaches what is on top", "tap panel.under\nexpect under == 0\nexpect cover == 1", 0, 0, "", nullptr},
    {"tap on a hidden object reaches what is below", "tap panel.ghost\nexpect ghost == 0\nexpect panel == 1", 0, 0, "",
     nullptr},
    {"tap passes one frame", "tap panel.ok\nexpect ok == 1", 0, 0, "", nullptr,
     [](const Game& g) { return g.stage.nowMicros() == 25000; }},
    {"pointer numbers",
     "down@2 panel.ok\nexpect last_pointer == 2\nup@2 panel.ok\npress@3 110 75\nexpect last_pointer == 3\nrelease@3 "
     "110 75\ntap panel.ok\nexpect last_pointer == 1",
     0, 0, "", nullptr},
    {"bad pointer number", "tap@0 panel.ok", 2, 1, nullptr, "pointer number"},
    {"@ on a command without a pointer", "wait@2 5", 2, 1, nullptr, "takes no @pointer"},
    {"stage children after the root", "tap advert.close\nexpect adclosed == 1", 0, 0, "", nullptr},
    {"child numbers", "expect #0.#-1.x == 400\nprint panel.#0.caption.text", 0, 0, "OK\n", nullptr},
    {"drag moves in steps and releases",
     "drag panel.cover 300 300\nexpect panel.cover.x == 230\nexpect panel.cover.y == 265\nmove 0 0\nexpect "
     "panel.cover.x == 230",
     0, 0, "", nullptr, [](const Game& g) { return g.stage.nowMicros() == 23 * 25000; }},
    {"key", "key enter\nexpect keys == 1", 0, 0, "", nullptr},
    {"unknown key", "key space", 2, 1, nullptr, "not a key"},
    {"type replaces the text",
     "type panel.nick_txt  abc def  \nexpect panel.nick_txt.text == \"abc def\"\ntype panel.nick_txt \"  x \"\nexpect "
     "panel.nick_txt.text == \"  x \"\ntype panel.nick_txt 123456789\nexpect panel.nick_txt.text == \"12345678\"",
     0, 0, "", nullptr},
    {"type into a dynamic field", "type panel.score 5", 2, 1, nullptr, "not an input field"},
    // the clock
    {"wait", "wait 1500\nexpect ticks == 1", 0, 0, "", nullptr},
    {"until stops when it holds", "until ticks == 1", 0, 0, "", nullptr,
     [](const Game& g) { return g.stage.nowMicros() == 1000000; }},
    {"until times out", "wait 10\nuntil ticks == 5 500", 1, 2, "",
     "t.scn:2: until timed out after 500 ms: ticks == 5 (left 0, right 5)",
     [](const Game& g) { return g.stage.nowMicros() == 510000; }},
    {"until waits for a child to appear",
     "tap panel.walker\nuntil panel.walker.label.visible == 1 1000\nexpect panel.walker.currentFrame == 5", 0, 0, "",
     nullptr},
    {"until on a path that never appears", "until panel.nope.x == 1 100", 2, 1, nullptr,
     "no object at path 'panel.nope'"},
    // exit statuses
    {"first failed expect", "expect puan == 0\nexpect puan == 1\nexpect puan == 2", 1, 2, "",
     "t.scn:2: expect failed: puan == 1 (left 0, right 1)"},
    {"script errors are found before the run", "print 1\nfly away", 2, 2, "", "unknown command 'fly'"},
    {"unknown path", "\n\ntap panel.nope", 2, 3, nullptr, "t.scn:3: no object at path 'panel.nope'"},
    {"unknown property", "expect panel.ok.colour == 1", 2, 1, nullptr, "not a property"},
    {"unknown field", "print nothing_here", 2, 1, nullptr, "'nothing_here' is not a root field"},
    {"missing operand", "expect puan ==", 2, 1, nullptr, "VALUE OP VALUE"},
    {"unknown operator", "expect puan = 1", 2, 1, nullptr, "'=' is not one of"},
    {"open string", "expect durum == \"open", 2, 1, nullptr, "not closed"},
    {"bad until time", "until puan == 1 soon", 2, 1, nullptr, "'soon' is not a number"},
    {"comments, blanks and CRLF", "# a comment\n\n   # another\r\nexpect scene == 3\r\n", 0, 0, "", nullptr},
    // values
    {"string escapes", "set durum \"a \\\"b\\\" \\\\ c\\nd\"\nprint durum\nexpect durum == \"a \\\"b\\\" \\\\ c\\nd\"",
     0, 0, "a \"b\" \\ c\nd\n", nullptr},
    {"undefined prints and equals its name", "print dosyano\nexpect dosyano == \"undefined\"", 0, 0, "undefined\n",
     nullptr},
    {"undefined is not unequal to a number", "expect dosyano != 0", 1, 1, nullptr, "(left undefined, right 0)"},
    {"undefined is not below a number", "expect dosyano < 1", 1, 1, nullptr, nullptr},
    {"text against number goes by value", "expect \"10\" > 9\nexpect panel.score.text == 0\nexpect \"10\" < \"9\"", 0,
     0, "", nullptr},
    {"numbers print as the game writes them",
     "print half\nprint panel.ok.x\nprint scene\nprint panel.ghost.visible\nprint \"as it stands\"", 0, 0,
     "2.5\n50\n3\n0\nas it stands\n", nullptr},
    {"properties",
     "expect panel.walker.totalFrames == 20\nexpect panel.numChildren == 9\nexpect panel.walker.playing == 0\n"
     "expect panel.ok.width == 122\nexpect panel.ok.height == 52\nexpect panel.onStage == 1\nexpect panel.gone.onStage "
     "== 0\n"
     "expect panel.ok.currentFrame == 1",
     0, 0, "", nullptr},
    {"set",
     "set dosyano 4\nexpect dosyano == 4\nset durum \"x\"\nexpect durum == \"x\"\nset puan -1.5\nexpect puan < -1", 0,
     0, "", nullptr},
    {"set a text into a number", "set puan \"x\"", 2, 1, nullptr, "cannot hold \"x\""},
    {"set an unknown field", "set nope 1", 2, 1, nullptr, "not a root field"},
    // repeat blocks
    {"repeat runs its block N times, nested",
     "repeat 3\n  tap panel.ok\n  repeat 2\n    print ok\n  end\nend\nexpect ok == 3", 0, 0, "1\n1\n2\n2\n3\n3\n",
     nullptr},
    {"repeat 0 skips its block", "repeat 0\ntap panel.ok\nend\nexpect ok == 0", 0, 0, "", nullptr},
    {"a failure inside a block names its own line", "repeat 5\ntap panel.ok\nexpect ok < 3\nend", 1, 3, "",
     "t.scn:3: expect failed: ok < 3 (left 3, right 3)"},
    {"repeat without end", "print 1\nrepeat 2\nwait 1", 2, 2, "", "do not pair"},
    {"end without repeat", "repeat 1\nend\nend", 2, 3, "", "do not pair"},
    {"repeat takes a whole count", "repeat 2.5\nend", 2, 1, nullptr, "whole number"},
};

TEST(Scenario, Commands) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Built inside the loop so that no counter, field or clock time from one row reaches the next.
    Game g;
    ScenarioResult r = g.run(c.script);
    // EXPECT rather than ASSERT, so one bad row does not hide the results of the rows after it.
    EXPECT_EQ(r.status, c.status) << g.err;
    EXPECT_EQ(r.line, c.line);
    // Output is compared whole, whereas stderr is only searched for a part.
    if (c.out) {
      EXPECT_EQ(g.out, c.out);
    }
    if (c.says) {
      EXPECT_NE(g.err.find(c.says), std::string::npos) << g.err;
    } else if (c.status == 0) {
      // Only a passing script must leave stderr empty. A failing row without expected text, such
      // as "undefined is not below a number", leaves stderr unchecked.
      EXPECT_EQ(g.err, "");
    }
    if (c.check) {
      EXPECT_TRUE(c.check(g));
    }
  }
}

TEST(Scenario, ShotWritesAPng) {
  Game g;
  // The process id keeps test processes running at the same time from writing to the same file.
  auto path = std::filesystem::temp_directory_path() / ("fairy_shot_" + std::to_string(::getpid()) + ".png");
  ScenarioResult r = g.run("shot " + path.string());
  ASSERT_EQ(r.status, 0) << g.err;
  std::ifstream in(path, std::ios::binary);
  // Zeroed first, so a missing or short file fails the comparison below instead of comparing
  // leftover memory.
  char magic[8] = {};
  in.read(magic, 8);
  // A PNG file begins with one non-text byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::filesystem::remove(path);
}

TEST(Scenario, MissingFileIsAScriptError) {
  Game g;
  std::ostringstream o, e;
  // The scene callback can be null here because the file cannot be read, so no command gets to ask
  // for the scene.
  ScenarioTarget t{&g.stage, g.root, &g.fields, nullptr, nullptr};
  // An unreadable file gives the same status as a faulty script, so a caller can tell it from a
  // failed expect, which is 1.
  EXPECT_EQ(run_scenario_file("/nonexistent/x.scn", t, o, e).status, 2);
  EXPECT_NE(e.str().find("cannot be read"), std::string::npos);
}

}  // namespace
