/*
 * Exercises the symbol library from XML text to finished display objects. The fixture loads the
 * sample file into a new library for each of its tests, which then look at the parsed symbols or
 * at the objects that create makes from them. The other tests write small XML texts or folders on
 * the spot, capture stderr, and compare the messages, the number of symbols loaded and what the
 * library still holds afterwards. Every test has its own library, so classes registered or symbols
 * refused in one do not reach another.
 */
#include "platform/library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/clip.h"
#include "platform/stage.h"
#include "platform/text.h"

using namespace platform;

namespace {

// Counts the object itself and everything below it, so a lone object gives 1.
int count_objects(const DisplayObject& o) {
  int n = 1;
  for (const auto& c : o.children()) n += count_objects(*c);
  return n;
}

// Built from the source folder set at compile time, so the tests do not depend on the working
// directory. Symbols are expected to report this same string as their file.
const std::string kSample = std::string(FAIRY_SOURCE_DIR) + "/tests/scenario/assets/symbols/sample.xml";

class SampleLibrary : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so the tests can use the sample's
  // symbols without checking again that the file was loaded.
  void SetUp() override { ASSERT_GT(lib.load_file(kSample), 0); }
  Library lib;
};

TEST_F(SampleLibrary, LoadsEverySymbolWithoutFaults) {
  EXPECT_EQ(lib.faults(), 0);
  const std::pair<const char*, Symbol::Kind> kinds[] = {
      {"star_12", Symbol::Kind::Clip},      {"walker_98", Symbol::Kind::Clip}, {"okbtn_7", Symbol::Kind::Button},
      {"score_txt_3", Symbol::Kind::Text},  {"cover_5", Symbol::Kind::Sprite}, {"panel_50", Symbol::Kind::Sprite},
      {"sample_root", Symbol::Kind::Sprite}};
  for (auto& [cls, kind] : kinds) {
    const Symbol* s = lib.symbol(cls);
    // ASSERT, because the lines after it read through the pointer.
    ASSERT_NE(s, nullptr) << cls;
    EXPECT_EQ(s->kind, kind) << cls;
    EXPECT_EQ(s->file, kSample);
    // Only a lower bound, so symbols may move within the sample file without breaking the test.
    EXPECT_GT(s->line, 3) << cls;
  }
}

// Follows the parsed data down from timeline to art, shapes, paints and path, without making any
// display object.
TEST_F(SampleLibrary, FramesArtAndPaints) {
  // Refers into the library's own symbol, so it is good only while lib lives.
  const Timeline& tl = *lib.symbol("star_12")->timeline;
  EXPECT_EQ(tl.totalFrames, 10);
  EXPECT_EQ(tl.stops, std::vector<int>{1});
  // Frames without art repeat the one before.
  EXPECT_EQ(tl.artFor(5), tl.artFor(1));
  // Together with the line above, this shows two drawings held over ten frames: frame 5 still
  // shows the art of frame 1, and frame 10 that of frame 6.
  EXPECT_EQ(tl.artFor(10), tl.artFor(6));
  const Shape& ball = tl.artFor(1)->shapes.at(0);
  EXPECT_EQ(ball.kind, Shape::Kind::Ellipse);
  EXPECT_DOUBLE_EQ(ball.box.x, -10);
  EXPECT_DOUBLE_EQ(ball.box.w, 20);
  EXPECT_EQ(ball.fill.kind, Paint::Kind::Radial);
  EXPECT_DOUBLE_EQ(ball.fill.r1, 10);
  // Guards the index 1 on the next line.
  ASSERT_EQ(ball.fill.stops.size(), 2u);
  EXPECT_EQ(ball.fill.stops[1].color.g, 0xc0);
  EXPECT_DOUBLE_EQ(ball.stroke_width, 1.5);
  const Shape& star = tl.artFor(6)->shapes.at(0);
  EXPECT_EQ(star.kind, Shape::Kind::Path);
  EXPECT_EQ(star.fill.color.a, 0xc0);  // #rrggbbaa
  EXPECT_EQ(star.stroke.kind, Paint::Kind::Linear);
  EXPECT_DOUBLE_EQ(star.stroke_width, 1);  // a stroke with no width is a hairline
  EXPECT_EQ(star.path.back().kind, PathOp::Kind::Close);

  const Shape& badge = lib.symbol("panel_50")->timeline->artFor(1)->shapes.at(1);
  EXPECT_EQ(badge.kind, Shape::Kind::Image);
  EXPECT_EQ(badge.image, "symbols/sample_badge.png");
}

// Moves one clip through frames 1, 6, 11 and 16 to check the tween, the child that exists on only
// some frames, and the hidden box that moves along.
TEST_F(SampleLibrary, TimelineChildrenTweenAndHitBoxFollows) {
  auto walker = lib.create_as<MovieClip>("walker_98");
  ASSERT_TRUE(walker);
  EXPECT_EQ(walker->totalFrames(), 20);
  EXPECT_FALSE(walker->isPlaying());  // rests on frame 1
  auto body = walker->getChildByName("body");
  auto box = walker->getChildByName("box");
  ASSERT_TRUE(body && box);
  EXPECT_DOUBLE_EQ(body->y, -20);
  EXPECT_FALSE(box->visible);
  // The hidden box still has bounds and still meets what lies on it.
  Rect b = box->boundsIn(walker.get());
  EXPECT_DOUBLE_EQ(b.x, -10);
  EXPECT_DOUBLE_EQ(b.y, -35);
  EXPECT_DOUBLE_EQ(b.h, 30);
  // The probe has no parent and the walker was never placed, so both are compared from the same
  // origin.
  auto probe = make<Sprite>();
  probe->art = lib.symbol("cover_5")->timeline->artFor(1);  // 140 x 70
  probe->x = -140;
  probe->y = -30;
  EXPECT_TRUE(box->hitTestObject(*probe));
  // With art 140 wide that starts at its own origin, x = -140 puts the probe's right edge at 0,
  // past the box's left edge at -10. At x = -150 the right edge is exactly -10: the two only
  // touch, and that is no hit.
  probe->x = -150;
  EXPECT_FALSE(box->hitTestObject(*probe));
  EXPECT_EQ(walker->getChildByName("label"), nullptr);  // frames 5 to 15 only

  walker->gotoAndStop(6);  // halfway from frame 1 to 11
  // The share of the way is (6 - 1) / (11 - 1) = 0.5, so each tweened value lies midway between
  // its two keys.
  EXPECT_DOUBLE_EQ(body->x, 50);
  EXPECT_DOUBLE_EQ(body->scaleX, 1.5);
  EXPECT_DOUBLE_EQ(body->rotation, 45);
  EXPECT_DOUBLE_EQ(body->alpha, 0.75);
  // Midway between -10, where the box lies on frame 1, and 90, which it reaches on frame 11: (-10
  // + 90) / 2 = 40.
  EXPECT_DOUBLE_EQ(box->x, 40);
  // Looked up only after the jump, because the label does not exist on frame 1.
  auto label = std::dynamic_pointer_cast<TextField>(walker->getChildByName("label"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "walking");
  EXPECT_EQ(label->format.align, TextFormat::Align::Centre);

  walker->gotoAndStop(11);
  EXPECT_DOUBLE_EQ(box->x, 90);
  EXPECT_DOUBLE_EQ(body->y, -20);  // keys inherit what they leave out
  // One frame past the label's span, so the child must be gone from the list and not merely
  // hidden.
  walker->gotoAndStop(16);
  EXPECT_EQ(walker->getChildByName("label"), nullptr);
}

// Reads a whole panel of mixed children: their order, and the settings that the XML gives to a
// button, to text fields and to a nested clip.
TEST_F(SampleLibrary, ButtonsTextsAndSpriteChildren) {
  auto panel = lib.create("panel_50");
  const char* order[] = {"ok", "under", "cover", "ghost", "nick_txt", "pass_txt", "note_txt", "score", "walker"};
  // ASSERT, because the loop then asks for the indexes 0 to 8.
  ASSERT_EQ(panel->numChildren(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(panel->getChildAt(i)->name, order[i]);

  auto ok = panel->getChildByName("ok");
  EXPECT_FALSE(ok->mouseChildren);
  EXPECT_DOUBLE_EQ(ok->x, 50);
  auto caption = std::dynamic_pointer_cast<TextField>(ok->getChildByName("caption"));
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->text(), "OK");
  EXPECT_TRUE(caption->format.bold);
  EXPECT_EQ(caption->format.align, TextFormat::Align::Centre);
  // Compares the middle of the caption's box rather than its corner, so the result does not depend
  // on how large the box is: the middle has to be at (60, 25).
  EXPECT_DOUBLE_EQ(caption->x + caption->boxWidth / 2, 60);
  EXPECT_DOUBLE_EQ(caption->y + caption->boxHeight / 2, 25);  // centred on the art

  EXPECT_FALSE(panel->getChildByName("ghost")->visible);
  auto nick = std::dynamic_pointer_cast<TextField>(panel->getChildByName("nick_txt"));
  auto pass = std::dynamic_pointer_cast<TextField>(panel->getChildByName("pass_txt"));
  auto note = std::dynamic_pointer_cast<TextField>(panel->getChildByName("note_txt"));
  auto score = std::dynamic_pointer_cast<TextField>(panel->getChildByName("score"));
  // All four are read through below, so a child that is missing or is no text field ends the test
  // here.
  ASSERT_TRUE(nick && pass && note && score);
  EXPECT_EQ(nick->type(), TextField::Type::Input);
  EXPECT_EQ(nick->maxChars, 8);
  EXPECT_TRUE(pass->displayAsPassword);
  EXPECT_EQ(note->text(), "two\nlines");
  EXPECT_TRUE(note->multiline);
  EXPECT_EQ(score->text(), "0");
  EXPECT_DOUBLE_EQ(score->format.size, 22);
  EXPECT_EQ(score->format.align, TextFormat::Align::Right);
  EXPECT_DOUBLE_EQ(score->x, 640);
  EXPECT_DOUBLE_EQ(panel->getChildByName("walker")->scaleY, 1.5);
}

// Adds nothing to MovieClip: its type alone shows that the game's factory was used.
class Walker : public MovieClip {};

TEST_F(SampleLibrary, FactoriesDressTheGameClassAlsoAsChildren) {
  // Registered after loading: still used for children of symbols loaded before.
  lib.register_class("walker_98", [] { return make<Walker>(); });
  // No drawn symbol has this name, yet has and create must both accept it on the strength of the
  // factory.
  lib.register_class("code_only", [] { return make<Sprite>(); });
  auto panel = lib.create("panel_50");
  auto w = std::dynamic_pointer_cast<Walker>(panel->getChildByName("walker"));
  ASSERT_TRUE(w);
  // The factory returned a bare Walker, so the 20 frames and the child "body" were put into it by
  // the library afterwards.
  EXPECT_EQ(w->totalFrames(), 20);
  EXPECT_TRUE(w->getChildByName("body"));
  EXPECT_TRUE(lib.has("code_only"));
  EXPECT_TRUE(lib.create("code_only"));
  // A clip symbol made as a plain Sprite shows its frame 1.
  lib.register_class("star_12", [] { return make<Sprite>(); });
  auto s = lib.create("star_12");
  // The factory decides the type of the object even where the symbol itself is a clip.
  EXPECT_EQ(dynamic_cast<MovieClip*>(s.get()), nullptr);
  EXPECT_EQ(s->art, lib.symbol("star_12")->timeline->artFor(1));
}

TEST_F(SampleLibrary, UnknownClassGivesAnEmptySpriteAndSaysSo) {
  testing::internal::CaptureStderr();
  auto o = lib.create("nothing_here");
  std::string err = testing::internal::GetCapturedStderr();
  // The caller gets a usable object instead of null; the message on stderr is the only sign of the
  // wrong name.
  ASSERT_TRUE(o);
  EXPECT_EQ(o->numChildren(), 0);
  EXPECT_NE(err.find("nothing_here"), std::string::npos);
}

TEST(Library, ClipsOutliveTheLibrary) {
  // Declared outside the block, so the clip is still held when the library is destroyed at the
  // block's end.
  std::shared_ptr<MovieClip> w;
  {
    Library lib;
    lib.load_file(kSample);
    w = lib.create_as<MovieClip>("walker_98");
  }
  testing::internal::CaptureStderr();
  // The label starts on frame 5, so it is first made here, from what the clip itself still holds.
  w->gotoAndStop(10);  // children made now have no library to come from
  // The text is taken and dropped: messages about the absent library are neither required nor
  // forbidden.
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(w->getChildByName("label"));
}

// ---- faults ----

struct FaultCase {
  const char* name;
  const char* entry;  // one <symbol>, on line 3 of the text
  // A part of the message, enough to tell this fault from the others.
  const char* says;
  int line;  // where the fault is reported
};

const FaultCase kFaults[] = {
    {"bad colour", "<symbol class=\"bad\">\n<rect x=\"0\" y=\"0\" w=\"5\" h=\"5\" fill=\"#12345\"/></symbol>",
     "#rrggbb", 4},
    {"unknown attribute", "<symbol class=\"bad\" frame=\"3\"/>", "no attribute 'frame'", 3},
    {"unknown kind", "<symbol class=\"bad\" kind=\"movie\"/>", "kind=\"movie\"", 3},
    {"no class", "<symbol kind=\"clip\"/>", "needs class", 3},
    {"path command", "<symbol class=\"bad\">\n\n<path d=\"M 0 0 H 5\" fill=\"#000000\"/></symbol>", "'H'", 5},
    {"path numbers", "<symbol class=\"bad\"><path d=\"M 0 0 L 5\" fill=\"#000000\"/></symbol>", "number is missing", 3},
    {"frame out of range", "<symbol class=\"bad\" frames=\"2\">\n<frame n=\"3\"/></symbol>", "outside 1 … 2", 4},
    {"keys not rising",
     "<symbol class=\"bad\" frames=\"9\"><child class=\"a\">\n<key frame=\"5\"/>\n<key frame=\"5\"/></child></symbol>",
     "must rise", 5},
    {"key outside span",
     "<symbol class=\"bad\" frames=\"9\"><child class=\"a\" to=\"4\">\n<key frame=\"6\"/></child></symbol>",
     "outside the child", 4},
    {"sprite with frames", "<symbol class=\"bad\" kind=\"sprite\" frames=\"3\"/>", "only a clip", 3},
    {"stop out of range", "<symbol class=\"bad\" frames=\"3\" stops=\"1 4\"/>", "'4'", 3},
    {"not a number", "<symbol class=\"bad\">\n<rect x=\"a\" y=\"0\" w=\"5\" h=\"5\" fill=\"#000000\"/></symbol>",
     "not a number", 4},
    {"no paint", "<symbol class=\"bad\"><rect x=\"0\" y=\"0\" w=\"5\" h=\"5\"/></symbol>", "neither fill nor stroke",
     3},
    {"one gradient stop",
     "<symbol class=\"bad\"><rect x=\"0\" y=\"0\" w=\"5\" h=\"5\">\n<linear x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"><stop "
     "offset=\"0\" color=\"#000000\"/></linear></rect></symbol>",
     "two <stop>", 4},
    {"hitbox without size", "<symbol class=\"bad\"><hitbox name=\"k\" w=\"4\"/></symbol>", "needs h", 3},
    {"caption on a sprite", "<symbol class=\"bad\" kind=\"sprite\">\n<caption>x</caption></symbol>", "only a button",
     4},
    {"stray element", "<symbol class=\"bad\">\n<circle/></symbol>", "cannot hold <circle>", 4},
    {"not a symbol", "<sprite class=\"bad\"/>", "holds only <symbol>", 3},
    {"defined twice", "<symbol class=\"good\" kind=\"sprite\"/>", "already defined at mem.xml:2", 3},
};

TEST(LibraryFaults, BrokenEntryIsReportedWithLineAndSkipped) {
  for (const auto& c : kFaults) {
    SCOPED_TRACE(c.name);
    Library lib;
    // The entry stands between two sound symbols: "good" shows that what came before is kept,
    // "after" that reading goes on past the fault.
    std::string text = std::string("<symbols>\n<symbol class=\"good\" kind=\"sprite\"/>\n") + c.entry +
                       "\n<symbol class=\"after\" kind=\"sprite\"/>\n</symbols>\n";
    testing::internal::CaptureStderr();
    int loaded = lib.load_text(text, "mem.xml");
    std::string err = testing::internal::GetCapturedStderr();
    // The two sound symbols; the broken one is not counted.
    EXPECT_EQ(loaded, 2);
    EXPECT_TRUE(lib.has("good") && lib.has("after"));
    EXPECT_FALSE(lib.has("bad"));
    // One broken entry counts as one fault, even where it spans several elements.
    EXPECT_EQ(lib.faults(), 1);
    EXPECT_NE(err.find("mem.xml:" + std::to_string(c.line) + ":"), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("entry skipped"), std::string::npos) << err;
  }
}

// Three XML files and a text file in one folder: the broken file must cost only itself, and the
// text file must pass without being read as symbols.
TEST(LibraryFaults, BrokenFileIsReportedAndTheFolderStillLoads) {
  auto dir = std::filesystem::temp_directory_path() / ("fairy_lib_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "a_good.xml") << "<symbols><symbol class=\"one\" kind=\"sprite\"/></symbols>";
  std::ofstream(dir / "b_broken.xml") << "<symbols>\n<symbol class=\"two\">\n<rect x=\"0\"\n</symbols>";
  std::ofstream(dir / "c_good.xml")
      << "<symbols><symbol class=\"three\"><child class=\"missing_9\"/></symbol></symbols>";
  std::ofstream(dir / "notes.txt") << "not a symbol file";
  Library lib;
  testing::internal::CaptureStderr();
  int loaded = lib.load_dir(dir.string());
  std::string err = testing::internal::GetCapturedStderr();
  std::filesystem::remove_all(dir);
  // One symbol from each good file. "three" counts although its child class is defined nowhere:
  // that brings a warning and does not refuse the entry.
  EXPECT_EQ(loaded, 2);
  EXPECT_TRUE(lib.has("one") && lib.has("three"));
  EXPECT_FALSE(lib.has("two"));
  EXPECT_NE(err.find((dir / "b_broken.xml").string() + ":4: not well-formed XML"), std::string::npos) << err;
  EXPECT_NE(err.find("file skipped"), std::string::npos);
  EXPECT_NE(err.find("missing_9"), std::string::npos);  // told once, at load
  // Nothing but messages: a missing folder and file load nothing.
  testing::internal::CaptureStderr();
  // The folder was removed above, so neither of these paths exists. Both calls must return 0 and
  // must not throw.
  EXPECT_EQ(lib.load_dir((dir / "gone").string()), 0);
  EXPECT_EQ(lib.load_file((dir / "gone.xml").string()), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("gone.xml: cannot be read"), std::string::npos);
}

// A folder of many files, read on several threads, loads and speaks as its
// files loaded one after another in name order: faults of every file in
// order, the first definition of a class wins, a cycle across files is
// refused in the file that closes it, a file that cannot be opened is named
// in its place.
TEST(LibraryFaults, FolderLoadsAsItsFilesOneAfterAnother) {
  auto dir = std::filesystem::temp_directory_path() / ("fairy_many_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Indexed by file number, so that the expected messages below can name a file by its number.
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    char name[16];
    // Two digits with a leading zero make name order equal number order: without it f10 would sort
    // before f2.
    std::snprintf(name, sizeof name, "f%02d.xml", i);
    paths.push_back((dir / name).string());
    // File 0 holds the built-in Sprite, and file i holds the symbol of file i - 1. File 30 instead
    // names s39, which is not read yet, so the ring s39 > s38 > … > s30 > s39 closes only when
    // file 39 arrives.
    std::string prev = i == 0 ? "Sprite" : "s" + std::to_string(i == 30 ? 39 : i - 1);
    std::string xml = "<symbols>\n";
    // Each holds the one before, s30 the last: the last file closes a cycle.
    xml += "<symbol class=\"s" + std::to_string(i) + "\" kind=\"sprite\"><child class=\"" + prev + "\"/></symbol>\n";
    xml += "<symbol class=\"shared\" kind=\"sprite\"/>\n";  // defined again by every file after the first
    // Every third file gets a faulty entry, so messages from many files have to come out in the
    // right order.
    if (i % 3 == 0) xml += "<symbol class=\"bad" + std::to_string(i) + "\" frames=\"x\"/>\n";
    for (int k = 0; k < 30; ++k)  // some weight, so that the files take a while to read
      xml += "<symbol class=\"w" + std::to_string(i) + "_" + std::to_string(k) +
             "\"><path d=\"M 0 0 L 10 10 20 0 Q 30 30 40 0 Z\" fill=\"#102030\"/></symbol>\n";
    // Replaces all the text built so far. The closing tag written below then meets an open symbol,
    // which makes the file malformed.
    if (i == 17) xml = "<symbols>\n<symbol class=\"broken\">";
    if (i == 23) {
      // A link to nothing is listed with the folder but cannot be opened. The continue matters:
      // writing through the link would create its target and make the file readable.
      std::filesystem::create_symlink(dir / "nowhere", paths.back());
      continue;
    }
    std::ofstream(paths.back()) << xml << "</symbols>\n";
  }
  // The reference: the same files loaded one at a time, which fixes the count, the messages and
  // their order.
  Library one_by_one;
  testing::internal::CaptureStderr();
  int want = 0;
  for (const auto& p : paths) want += one_by_one.load_file(p);
  std::string want_err = testing::internal::GetCapturedStderr();
  // Files 17 and 23 hold no s17 and s23: those after them name a class nothing defines.
  want_err += paths[18] + ":2: warning: child class s17 is defined by no symbol\n";
  // load_dir gives these warnings after all the files, once it is known what the folder defines,
  // so they are added at the end of the expected text.
  want_err += paths[24] + ":2: warning: child class s23 is defined by no symbol\n";
  // Repeated because threads may finish in a different order from one run to the next.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    Library lib;
    testing::internal::CaptureStderr();
    int loaded = lib.load_dir(dir.string());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, want);
    // Compares the complete text, so a message that is merely out of place fails too.
    EXPECT_EQ(err, want_err);
    EXPECT_EQ(lib.faults(), one_by_one.faults());
    // ASSERT, so that each name looked up below exists in both libraries.
    ASSERT_EQ(lib.class_names(), one_by_one.class_names());
    for (const auto& cls : lib.class_names()) {
      // For "shared" this shows which of its many definitions won, as all of them have the same
      // class name.
      EXPECT_EQ(lib.symbol(cls)->file, one_by_one.symbol(cls)->file) << cls;
      EXPECT_EQ(lib.symbol(cls)->line, one_by_one.symbol(cls)->line) << cls;
    }
  }
  std::filesystem::remove_all(dir);
  EXPECT_NE(want_err.find(paths[23] + ": cannot be read; file skipped"), std::string::npos) << want_err;
  EXPECT_NE(want_err.find(paths[39] + ":2: symbol s39: a cycle of classes s39 > s38 > s37"), std::string::npos);
  EXPECT_NE(want_err.find(paths[39] + ":3: symbol shared: class shared is already defined at " + paths[0] + ":3"),
            std::string::npos);
}

TEST(LibraryPaths, CommandsBecomeMovesLinesAndCubics) {
  Library lib;
  ASSERT_EQ(lib.load_text("<symbols><symbol class=\"p\"><path d=\"M0,0 L10 0 20 0 Q 30 60 60 0 C 1 2 3 4 5 6 Z\" "
                          "stroke=\"#000000\"/></symbol></symbols>",
                          "mem.xml"),
            1);
  const auto& ops = lib.symbol("p")->timeline->artFor(1)->shapes.at(0).path;
  // M, two lines from one L, Q, C and Z make six operations. The checks below index up to 5.
  ASSERT_EQ(ops.size(), 6u);
  EXPECT_EQ(ops[0].kind, PathOp::Kind::Move);
  EXPECT_EQ(ops[2].kind, PathOp::Kind::Line);  // numbers repeat the command
  EXPECT_DOUBLE_EQ(ops[2].p1.x, 20);
  // Q from (20, 0) via (30, 60) to (60, 0): controls at 2/3 towards the quadratic control.
  EXPECT_EQ(ops[3].kind, PathOp::Kind::Curve);
  // From the start: 20 + 2/3 * (30 - 20) = 26.67 and 0 + 2/3 * (60 - 0) = 40. From the end: 60 +
  // 2/3 * (30 - 60) = 40, and 40 again for y. The thirds are not exact in binary, hence the
  // tolerance.
  EXPECT_NEAR(ops[3].p1.x, 26.6666667, 1e-6);
  EXPECT_NEAR(ops[3].p1.y, 40, 1e-9);
  EXPECT_NEAR(ops[3].p2.x, 40, 1e-9);
  EXPECT_NEAR(ops[3].p2.y, 40, 1e-9);
  EXPECT_DOUBLE_EQ(ops[3].p3.x, 60);
  EXPECT_DOUBLE_EQ(ops[4].p3.y, 6);
  EXPECT_EQ(ops[5].kind, PathOp::Kind::Close);
}

// A long path in every way numbers are written: each reads as the C library
// reads that number alone.
TEST(LibraryPaths, ManyNumbersReadAsEachAlone) {
  const char* forms[] = {"12", "-3.5", "+7", "0.25", ".5", "-.75", "1e2", "2.5E-1", "-0", "1234567.125"};
  const char* gaps[] = {" ", ",", "\n", " , ", "\t"};
  std::string d = "M 0 0 L";
  std::vector<double> want;
  for (int i = 0; i < 20000; ++i) {
    // Since 7 and 10 have no common factor, the step of 7 goes through all ten forms before any
    // comes again.
    const char* f = forms[(i * 7) % 10];
    d += gaps[i % 5];
    d += f;
    want.push_back(std::strtod(f, nullptr));
  }
  Library lib;
  ASSERT_EQ(lib.load_text("<symbols><symbol class=\"p\"><path d=\"" + d + "\" stroke=\"#000000\"/></symbol></symbols>",
                          "mem.xml"),
            1);
  const auto& ops = lib.symbol("p")->timeline->artFor(1)->shapes.at(0).path;
  // One Move, then one Line for each pair: 20000 numbers make 10001 operations.
  ASSERT_EQ(ops.size(), 1 + want.size() / 2);
  for (size_t i = 0; i + 1 < want.size(); i += 2) {
    ASSERT_EQ(ops[1 + i / 2].kind, PathOp::Kind::Line);
    // Exact equality on purpose: a reader that is off in the last bit would fail. ASSERT stops at
    // the first difference instead of printing thousands.
    ASSERT_EQ(ops[1 + i / 2].p1.x, want[i]) << i;
    ASSERT_EQ(ops[1 + i / 2].p1.y, want[i + 1]) << i;
  }
}

// Every way a number may be written in an attribute or a path, and the ways
// that are no number: each that is one reads as the C library reads it.
TEST(LibraryPaths, NumbersInEveryFormReadAsTheCLibraryReadsThem) {
  struct Form {
    const char* text;
    // Whether the library must accept the text. This is narrower than what strtod takes:
    // infinities, NaN and values too large for a double are refused, while 1e-400, which is too
    // small for one, is accepted and becomes zero.
    bool number;
  } forms[] = {
      {"12", true},     {"-3.5", true},   {"+7", true},     {" 4", true},      {"4  ", true},    {".5", true},
      {"-.75", true},   {"5.", true},     {"1e2", true},    {"2.5E-1", true},  {"1e+3", true},   {"-0", true},
      {"0x1A", true},   {"-0X8", true},   {"0x1p4", true},  {"1e-320", true},  {"1e-400", true}, {"007", true},
      {"1234567.125", true},            {"0.1000000000000000055511151231257827", true},
      {"", false},      {"a", false},     {"1,5", false},   {"5e", false},     {"1 2", false},   {"--1", false},
      {"+-1", false},   {"-", false},     {".", false},     {"inf", false},    {"-Infinity", false},
      {"nan", false},   {"1e999", false}, {"-1e400", false}, {"0x", false},    {"12px", false},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(std::string("'") + f.text + "'");
    Library lib;
    testing::internal::CaptureStderr();
    // The text is used as a child's x, so the value can be read back from the object that create
    // makes.
    int loaded = lib.load_text(std::string("<symbols><symbol class=\"s\" kind=\"sprite\"><child class=\"Sprite\" "
                                           "name=\"c\" x=\"") + f.text + "\"/></symbol></symbols>",
                               "mem.xml");
    std::string err = testing::internal::GetCapturedStderr();
    // A refused number costs the whole symbol, so the count is 0. ASSERT keeps the test from
    // making a symbol that was never loaded.
    ASSERT_EQ(loaded, f.number ? 1 : 0) << err;
    if (!f.number) {
      EXPECT_NE(err.find("is not a number"), std::string::npos) << err;
      continue;
    }
    // Here -0 and 0 compare as equal; the sign of zero is looked at in the path below.
    EXPECT_EQ(lib.create("s")->getChildByName("c")->x, std::strtod(f.text, nullptr));
  }
  // In a path the numbers stand one after another: each ends where the C library stops reading it.
  const char* path = "M 0x10,+.5 L1e-320-0 5.e1 -.25e+1\v7 .5.5-1";
  std::vector<double> want = {16, 0.5, 1e-320, -0.0, 50, -2.5, 7, 0.5, 0.5, -1};
  Library lib;
  ASSERT_EQ(lib.load_text(std::string("<symbols><symbol class=\"p\"><path d=\"") + path +
                              "\" stroke=\"#000000\"/></symbol></symbols>",
                          "mem.xml"),
            1);
  const auto& ops = lib.symbol("p")->timeline->artFor(1)->shapes.at(0).path;
  std::vector<double> got;
  // Just the end point of each operation is taken. One Move and four Lines give five points, thus
  // ten numbers.
  for (const PathOp& op : ops) got.insert(got.end(), {op.p1.x, op.p1.y});
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i], want[i]) << i;
    // Needed for the fourth number: -0.0 equals 0.0 under ==, so only the sign bit shows that the
    // minus was kept.
    EXPECT_EQ(std::signbit(got[i]), std::signbit(want[i])) << i;
  }
}

// A symbol that holds itself would be made without end: refused at load, with
// the chain of classes that closes the cycle.
TEST(LibraryFaults, CycleOfClassesIsRefusedWithItsChain) {
  struct Case {
    const char* name;
    const char* symbols;
    const char* chain;  // as the message gives it
    // The class at which the cycle is reported. It alone is dropped, and the others in the ring
    // stay.
    const char* refused;
    int line;
    // In "indirect", a is refused while b and c stay, which gives 2. In "below a sound one", x
    // goes while top and y stay, although both of them name x.
    int loaded;
  } cases[] = {
      {"direct", "<symbol class=\"loop\" kind=\"sprite\"><child class=\"loop\"/><child class=\"loop\"/></symbol>",
       "loop > loop", "loop", 2, 0},
      {"indirect",
       "<symbol class=\"a\" kind=\"sprite\"><child class=\"b\"/></symbol>\n"
       "<symbol class=\"b\"><child class=\"Sprite\"/><child class=\"c\"/></symbol>\n"
       "<symbol class=\"c\" kind=\"button\"><child class=\"a\"/></symbol>",
       "a > b > c > a", "a", 2, 2},
      {"below a sound one",
       "<symbol class=\"top\" kind=\"sprite\"><child class=\"x\"/></symbol>\n"
       "<symbol class=\"x\" kind=\"sprite\"><child class=\"y\"/></symbol>\n"
       "<symbol class=\"y\" kind=\"sprite\"><child class=\"x\"/></symbol>",
       "x > y > x", "x", 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Library lib;
    testing::internal::CaptureStderr();
    int loaded = lib.load_text(std::string("<symbols>\n") + c.symbols + "\n</symbols>", "mem.xml");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, c.loaded);
    // One fault for one cycle, even in "direct", where the symbol names itself twice.
    EXPECT_EQ(lib.faults(), 1);
    EXPECT_FALSE(lib.has(c.refused));
    EXPECT_EQ(err, "mem.xml:" + std::to_string(c.line) + ": symbol " + c.refused + ": a cycle of classes " + c.chain +
                       "; entry skipped\n");
    // Those left may name the refused class as a child, so making them can write messages. These
    // are captured to keep the output quiet and are not compared.
    testing::internal::CaptureStderr();
    for (const char* cls : {"a", "b", "c", "top", "x", "y"})  // what is left is made as usual
      if (lib.has(cls)) {
        EXPECT_TRUE(lib.create(cls)) << cls;
      }
    testing::internal::GetCapturedStderr();
  }
}

// A cycle through two files: the file that closes it loses its entry.
TEST(LibraryFaults, CycleAcrossFilesIsRefusedInTheLaterFile) {
  Library lib;
  testing::internal::CaptureStderr();
  // Class b is still unknown here, so a is accepted with a child that nothing defines yet.
  EXPECT_EQ(lib.load_text("<symbols><symbol class=\"a\"><child class=\"b\"/></symbol></symbols>", "one.xml"), 1);
  EXPECT_EQ(lib.load_text("<symbols>\n\n<symbol class=\"b\"><child class=\"a\"/></symbol></symbols>", "two.xml"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "two.xml:3: symbol b: a cycle of classes b > a > b; entry skipped\n");
  EXPECT_TRUE(lib.has("a"));
  EXPECT_FALSE(lib.has("b"));
}

// No cycle, but four of four of four … ten deep: a million objects (the
// largest drawn symbol makes about two hundred). One
// creation stops at its share and says so once.
TEST(Library, OneCreationMakesABoundedNumberOfObjects) {
  // Levels l0 to l9 each hold four of the next one, and l10 is empty. Made in full, l0 would take
  // (4^11 - 1) / 3 = 1398101 objects.
  std::string xml = "<symbols>";
  for (int level = 0; level < 10; ++level) {
    xml += "<symbol class=\"l" + std::to_string(level) + "\" kind=\"sprite\">";
    for (int k = 0; k < 4; ++k) xml += "<child class=\"l" + std::to_string(level + 1) + "\"/>";
    xml += "</symbol>";
  }
  xml += "<symbol class=\"l10\" kind=\"sprite\"/></symbols>";
  Library lib;
  // Loading makes no objects, so this nest of symbols is accepted: it is large but has no cycle.
  ASSERT_EQ(lib.load_text(xml, "mem.xml"), 11);
  for (int round = 0; round < 2; ++round) {  // the count starts again with each creation
    testing::internal::CaptureStderr();
    auto o = lib.create("l0");
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(o);
    int made = count_objects(*o);
    // More than the limit, because objects that stand in for the rest are still added while the
    // creation unwinds.
    EXPECT_GT(made, Library::kMaxObjectsPerCreate);
    // Past the share only the siblings still to come on the way back up: three a level.
    EXPECT_LE(made, 1 + Library::kMaxObjectsPerCreate + 3 * 10);
    // The whole text is compared, so a message for each object left out would fail.
    EXPECT_EQ(err, "library: making l0 takes more than " + std::to_string(Library::kMaxObjectsPerCreate) +
                       " objects; the rest stand in as empty Sprites\n");
  }
  // A small one in the same library is made whole.
  EXPECT_EQ(count_objects(*lib.create("l8")), 1 + 4 + 16);
}

}  // namespace
