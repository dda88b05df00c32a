// The renderer: what reaches the pixels, text laid out by pango, the caches
// and the headless shot.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/clip.h"
#include "platform/render.h"
#include "platform/stage.h"
#include "platform/text.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// One pixel's channels, each 0 to 255, with no alpha. They are ints, so gtest prints a failed
// channel as a number and not as a character, and the probes below fill them by position in the
// order r, g, b.
struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The stage drawn once into an image of its size times `scale`.
class Picture {
 public:
  // Draws the whole stage at once, so a Picture keeps showing that moment even if the stage
  // changes later. Sizes are cut down to whole pixels: a stage of 800 x 480 at scale 2 gives 1600
  // x 960.
  Picture(Renderer& r, const Stage& st, double scale = 1.0)
      : w_(int(st.stageWidth() * scale)),
        h_(int(st.stageHeight() * scale)),
        surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w_, h_), cairo_surface_destroy) {
    cairo_t* cr = cairo_create(surface_.get());
    r.draw(cr, st, scale);
    cairo_destroy(cr);
    // Cairo wants a flush before the pixel memory is read directly, as at() does.
    cairo_surface_flush(surface_.get());
  }
  // There is no bounds check: x and y must lie within w_ and h_, and they count image pixels, not
  // stage units.
  Rgb at(int x, int y) const {
    const unsigned char* d = cairo_image_surface_get_data(surface_.get());
    // Rows are a stride apart, in bytes, which can be more than four times the width. RGB24 keeps
    // each pixel in a native 32-bit word whose top byte is unused, so reading the word and
    // shifting works in either byte order.
    uint32_t px = *reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(surface_.get()) + x * 4);
    return Rgb{int(px >> 16 & 0xff), int(px >> 8 & 0xff), int(px & 0xff)};
  }
  // Pixels in the rectangle that are not white.
  int ink(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgb c = at(x, y);
        // The channels are judged by their sum: 250, 250, 250 makes 750 and still passes for
        // white, while one unit less in any channel counts as ink. Pure red, with a sum of 255,
        // counts too.
        n += c.r + c.g + c.b < 3 * 250;
      }
    return n;
  }

 private:
  // Declared before surface_ because members are initialised in this order and the surface is
  // created from both sizes.
  int w_, h_;
  // The deleter is a plain function pointer, so it must be handed over together with the surface.
  // The unique_ptr also keeps a Picture from being copied, so the surface is destroyed once.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

Shape rect_shape(Rect box, Paint fill) {
  Shape s;
  s.kind = Shape::Kind::Rect;
  s.box = box;
  s.fill = std::move(fill);
  return s;
}

// Each call makes a new Graphics, even for equal shapes. The cache tests use this to give a sprite
// art the renderer has not met yet.
GraphicsPtr art_of(std::vector<Shape> shapes) {
  auto g = std::make_shared<Graphics>();
  g->shapes = std::move(shapes);
  return g;
}

std::shared_ptr<Sprite> sprite_with(Rect box, Color c) {
  auto s = make<Sprite>();
  s->art = art_of({rect_shape(box, Paint::solid(c))});
  return s;
}

// Sets only the kind and the two end stops. The caller still has to place the gradient, with p0
// and p1 for a linear one or p0 and r1 for a radial one.
Paint gradient(Paint::Kind kind, Color from, Color to) {
  Paint p;
  p.kind = kind;
  p.stops = {{0, from}, {1, to}};
  return p;
}

std::shared_ptr<TextField> text_field(const std::string& text, double w, double h) {
  auto f = make<TextField>();
  f->boxWidth = w;
  f->boxHeight = h;
  f->setText(text);
  return f;
}

const Color kRed = Color::rgb(0xff0000), kBlue = Color::rgb(0x0000ff), kGreen = Color::rgb(0x00ff00);

// The process id keeps test processes that run at the same time out of each other's files. Within
// one process the tests share the name, and each removes the directory when it is done.
fs::path scratch_dir() {
  fs::path d = fs::temp_directory_path() / ("fairy_render_test_" + std::to_string(getpid()));
  fs::create_directories(d);
  return d;
}

}  // namespace

TEST(RenderTree, OrderVisibilityAndTransforms) {
  Stage stage;
  auto parent = sprite_with(Rect::of(0, 0, 100, 100), kRed);
  parent->x = 10;
  parent->y = 10;
  // With the parent's offset this covers 60 to 110 on both axes, so the probe at 90,90 lies in
  // both boxes and is blue only if the child is drawn after its parent's art.
  auto child = sprite_with(Rect::of(0, 0, 50, 50), kBlue);  // over the parent's art
  child->x = 50;
  child->y = 50;
  parent->addChild(child);
  auto hidden = sprite_with(Rect::of(0, 0, 40, 40), kGreen);
  hidden->x = 200;
  hidden->addChild(sprite_with(Rect::of(0, 100, 40, 40), kGreen));  // its subtree goes too
  hidden->visible = false;
  auto scaled = sprite_with(Rect::of(0, 0, 10, 10), kGreen);
  scaled->x = 300;
  // Stretches the box to x 300 to 340, which is why the probe at 335 is green and the one at 345
  // is white.
  scaled->scaleX = 4;
  auto flat = sprite_with(Rect::of(0, 0, 50, 50), kGreen);  // scale 0 must not break the rest
  flat->x = 400;
  flat->scaleY = 0;
  stage.top()->addChild(parent);
  stage.top()->addChild(hidden);
  // Added before `scaled` on purpose: a scale of 0 gives a matrix that cannot be inverted, which
  // puts a cairo context into an error state where later drawing is ignored. The green probe at
  // 335,5 shows that drawing went on.
  stage.top()->addChild(flat);
  stage.top()->addChild(scaled);

  Renderer r;
  Picture p(r, stage);
  struct Probe {
    int x, y;
    Rgb want;
  } probes[] = {
      {20, 20, {255, 0, 0}},       {90, 90, {0, 0, 255}}, {210, 10, {255, 255, 255}},
      {210, 110, {255, 255, 255}}, {335, 5, {0, 255, 0}}, {345, 5, {255, 255, 255}},
  };
  for (const Probe& pr : probes) {
    Rgb c = p.at(pr.x, pr.y);
    EXPECT_EQ(c.r, pr.want.r) << pr.x << "," << pr.y;
    EXPECT_EQ(c.g, pr.want.g) << pr.x << "," << pr.y;
    EXPECT_EQ(c.b, pr.want.b) << pr.x << "," << pr.y;
  }

  // Twice the scale: the same stage point lands on twice the pixel.
  Picture big(r, stage, 2.0);
  EXPECT_EQ(big.at(180, 180).b, 255);
  EXPECT_EQ(big.at(180, 180).r, 0);
}

TEST(RenderTree, MovieClipShowsItsCurrentFrameArt) {
  Stage stage;
  auto tl = std::make_shared<Timeline>();
  tl->totalFrames = 2;
  tl->art = {art_of({rect_shape(Rect::of(0, 0, 20, 20), Paint::solid(kRed))}),
             art_of({rect_shape(Rect::of(0, 0, 20, 20), Paint::solid(kBlue))})};
  auto clip = make<MovieClip>(tl);
  stage.top()->addChild(clip);
  Renderer r;
  EXPECT_EQ(Picture(r, stage).at(10, 10).r, 255);
  // Frames count from 1, so this picks the second entry of tl->art. The same renderer draws both
  // pictures, so it must not show the first frame's art again.
  clip->gotoAndStop(2);
  Rgb c = Picture(r, stage).at(10, 10);
  EXPECT_EQ(c.r, 0);
  EXPECT_EQ(c.b, 255);
}

TEST(RenderPaint, AlphaMultipliesDownTheTree) {
  Stage stage;
  auto outer = make<Sprite>();
  outer->alpha = 0.5;
  auto inner = sprite_with(Rect::of(0, 0, 50, 50), Color::rgb(0x000000));
  inner->alpha = 0.5;
  outer->addChild(inner);
  Paint faded = gradient(Paint::Kind::Linear, Color::rgb(0x000000), Color::rgb(0x000000));
  // Both stops are black, so the place along the gradient does not matter and the pixel tells only
  // how alpha was applied: half of 255 is about 128.
  faded.p1 = {100, 0};
  auto grad = make<Sprite>();
  grad->art = art_of({rect_shape(Rect::of(0, 100, 100, 50), faded)});
  grad->alpha = 0.5;
  stage.top()->addChild(outer);
  stage.top()->addChild(grad);
  Renderer r;
  Picture p(r, stage);
  EXPECT_NEAR(p.at(25, 25).r, 191, 2);   // 25% black over white
  EXPECT_NEAR(p.at(50, 125).r, 128, 2);  // a faded gradient too
}

TEST(RenderPaint, Gradients) {
  Stage stage;
  Paint lin = gradient(Paint::Kind::Linear, kRed, kBlue);
  lin.p0 = {0, 0};
  lin.p1 = {200, 0};
  Paint rad = gradient(Paint::Kind::Radial, Color::rgb(0xffffff), Color::rgb(0x000000));
  rad.p0 = {350, 100};
  rad.r1 = 100;
  Shape ring;
  ring.kind = Shape::Kind::Ellipse;
  ring.box = Rect::of(250, 0, 200, 200);
  ring.fill = rad;
  auto s = make<Sprite>();
  s->art = art_of({rect_shape(Rect::of(0, 0, 200, 50), lin), ring});
  stage.top()->addChild(s);
  Renderer r;
  Picture p(r, stage);
  // Pixels are sampled near the ends, not on them: x 2 is about 1% along the 200 units, so a
  // little blue is already mixed in and the limits leave room for it.
  Rgb left = p.at(2, 25), mid = p.at(100, 25), right = p.at(197, 25);
  EXPECT_GT(left.r, 240);
  EXPECT_LT(left.b, 15);
  EXPECT_GT(right.b, 240);
  EXPECT_LT(right.r, 15);
  EXPECT_NEAR(mid.r, 128, 4);
  EXPECT_NEAR(mid.b, 128, 4);
  EXPECT_GT(p.at(350, 100).r, 240);  // white centre
  // 95 of the radius's 100 units from the centre, so about 5% of the white is left, roughly 11 of
  // 255.
  EXPECT_LT(p.at(350, 195).r, 20);   // dark rim
  EXPECT_EQ(p.at(255, 5).r, 255);    // outside the ellipse: the stage
}

TEST(RenderText, TurkishLettersHaveGlyphs) {
  Stage stage;
  auto turkish = text_field("İıŞşĞğÜüÖöÇç", 400, 40);
  auto latin = text_field("IiSsGgUuOoCc", 400, 40);
  latin->y = 100;
  stage.top()->addChild(turkish);
  stage.top()->addChild(latin);
  Renderer r;
  TextMetrics m = r.measure(*turkish);
  // A font without one of these letters would still draw a placeholder with ink, so the missing
  // glyphs are counted apart from the ink checks.
  EXPECT_EQ(m.unknownGlyphs, 0);
  ASSERT_TRUE(m.ink.valid);
  EXPECT_GT(m.ink.w, 50);

  Picture p(r, stage);
  int differing = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 400; ++x) differing += std::abs(p.at(x, y).r - p.at(x, y + 100).r) > 64;
  EXPECT_GT(differing, 30);  // dots, cedillas and breves: not the plain letters
  EXPECT_GT(p.ink(0, 0, 400, 40), 200);
}

TEST(RenderText, LayoutLinesAndAlignment) {
  const std::string sentence = "a rather long line of words that cannot fit";
  using A = TextFormat::Align;
  // Line counts are ranges because the wrapping depends on the width of the font found on the
  // machine.
  struct Case {
    const char* what;
    std::string text;
    bool wrap;
    A align;
    int min_lines, max_lines;
    bool wider_than_box;
  } cases[] = {
      {"newlines", "one\ntwo\nthree", false, A::Left, 3, 3, false},
      {"wrapped", sentence, true, A::Left, 3, 6, false},
      {"unwrapped", sentence, false, A::Left, 1, 1, true},
      {"centred", "mid", false, A::Centre, 1, 1, false},
      {"right", "end", true, A::Right, 1, 1, false},
  };
  Renderer r;
  for (const Case& c : cases) {
    auto f = text_field(c.text, 120, 200);
    f->wordWrap = c.wrap;
    f->format.align = c.align;
    TextMetrics m = r.measure(*f);
    EXPECT_GE(m.numLines, c.min_lines) << c.what;
    EXPECT_LE(m.numLines, c.max_lines) << c.what;
    EXPECT_EQ(m.textWidth > 120, c.wider_than_box) << c.what;
    ASSERT_TRUE(m.ink.valid) << c.what;
    // The ink sits where the alignment puts it, within the 2-unit gutter.
    double where[] = {m.ink.x, m.ink.centre().x, m.ink.right()};
    // For the box of 120: 2 is the left gutter, 60 the middle and 118 the right edge less its
    // gutter. Both arrays are indexed by the align value, so they rely on the order Left, Centre,
    // Right.
    double want[] = {2, 60, 118};
    EXPECT_NEAR(where[int(c.align)], want[int(c.align)], 3) << c.what;
  }
}

TEST(RenderText, BoldAndChangesReachThePixels) {
  Stage stage;
  auto f = text_field("Peri", 200, 40);
  stage.top()->addChild(f);
  Renderer r;
  int plain = Picture(r, stage).ink(0, 0, 200, 40);
  f->format.bold = true;  // no setText: the format alone must be noticed
  int bold = Picture(r, stage).ink(0, 0, 200, 40);
  EXPECT_GT(bold, plain);
  f->format.color = Color::rgb(0xff0000);
  Picture red(r, stage);
  int reddish = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) reddish += red.at(x, y).r > 200 && red.at(x, y).g < 100;
  EXPECT_GT(reddish, 20);
  f->setText("");
  EXPECT_EQ(Picture(r, stage).ink(0, 0, 200, 40), 0);
}

TEST(RenderText, InputFieldBoxAndCaret) {
  Stage stage;
  auto f = make<TextField>(TextField::Type::Input);
  f->boxWidth = 200;
  f->boxHeight = 30;
  f->x = 100;
  f->y = 100;
  f->background = Paint::solid(Color::rgb(0xffff00));
  f->border = Paint::solid(Color::rgb(0x000000));
  f->setText("ab");
  stage.top()->addChild(f);
  Renderer r;
  // Where the caret is expected: the field's x, the gutter of 2 and the width of the text.
  int caret_x = int(100 + 2 + r.measure(*f).textWidth);
  Picture unfocused(r, stage);
  EXPECT_EQ(unfocused.at(150, 125).b, 0);   // the yellow background
  EXPECT_LT(unfocused.at(100, 115).r, 20);  // the border
  stage.setFocus(f.get());
  Picture focused(r, stage);
  int dark_before = 0, dark_after = 0;
  // Two columns are tried because the text width is seldom whole, so the caret may fall on either.
  // Yellow has full red, so only the caret can make them dark, and the unfocused picture proves
  // that the text does not reach them.
  for (int x = caret_x; x <= caret_x + 1; ++x) {
    dark_before += unfocused.at(x, 112).r < 160;
    dark_after += focused.at(x, 112).r < 160;
  }
  EXPECT_EQ(dark_before, 0);
  EXPECT_GT(dark_after, 0);
}

TEST(RenderImages, LoadedOnceAndBadFilesDrawNothing) {
  fs::path dir = scratch_dir();
  {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s, (dir / "blue.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
    // The temporary stream closes at the end of this statement, so the contents are on disk before
    // the renderer opens the file.
    std::ofstream(dir / "broken.png") << "not a picture";
  }
  struct Case {
    const char* file;
    bool drawn;
  } cases[] = {{"blue.png", true}, {"missing.png", false}, {"broken.png", false}};
  for (const Case& c : cases) {
    Stage stage;
    Shape img;
    img.kind = Shape::Kind::Image;
    img.image = c.file;
    img.box = Rect::of(0, 0, 40, 40);  // scaled up from 4 x 4
    auto s = make<Sprite>();
    s->art = art_of({img, rect_shape(Rect::of(50, 0, 10, 10), Paint::solid(kRed))});
    stage.top()->addChild(s);
    Renderer r;
    r.set_asset_dir(dir.string());
    testing::internal::CaptureStderr();
    Picture p(r, stage);
    Picture again(r, stage);
    // With a new Graphics, a bitmap kept for the old art cannot stand in for the image, so the
    // file's name is looked up again.
    s->art = art_of(s->art->shapes);  // new art, same file: still loaded once
    Picture third(r, stage);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(third.at(20, 20).b == 255 && third.at(20, 20).r == 0, c.drawn) << c.file;
    EXPECT_EQ(third.at(55, 5).r, 255) << c.file << ": the rest of the art is drawn";
    if (c.drawn) {
      EXPECT_EQ(err, "") << c.file;
    } else {
      EXPECT_NE(err.find(c.file), std::string::npos) << err;
      // First and last occurrence are the same only if the name appears once, so three drawings
      // may give one message.
      EXPECT_EQ(err.find(c.file), err.rfind(c.file)) << "told once: " << err;
    }
    // Holds for the missing and broken files too: a failed load is remembered as an entry, which
    // is what stops it from being tried again.
    EXPECT_EQ(r.cache_sizes().images, 1u);
  }
  fs::remove_all(dir);
}

TEST(RenderCache, ForgetsArtAndFieldsThatAreGone) {
  Stage stage;
  Renderer r;
  auto keep = sprite_with(Rect::of(0, 0, 10, 10), kRed);
  stage.top()->addChild(keep);
  for (int i = 0; i < 500; ++i) {
    // Each pass draws new art and a new field once and then drops them, so without sweeps the
    // caches would grow towards 500 entries.
    auto tmp = sprite_with(Rect::of(0, 0, 10, 10), kBlue);
    tmp->addChild(text_field("x", 50, 20));
    stage.top()->addChild(tmp);
    Picture p(r, stage);
    stage.top()->removeChild(tmp.get());
  }
  for (int i = 0; i < 64; ++i) Picture p(r, stage);  // past a sweep
  Renderer::CacheSizes sizes = r.cache_sizes();
  EXPECT_LE(sizes.art, 70u);  // gone art is freed at the next sweep, with its bitmaps
  // Allows each 10 x 10 art a bitmap of 16 x 16 pixels at 4 bytes, 1024 bytes, for at most 70
  // arts.
  EXPECT_LE(sizes.bitmap_bytes, 70u * 16 * 16 * 4);
  EXPECT_LE(sizes.layouts, 70u);
  // Cached art that moves or turns is drawn where it is now.
  keep->x = 100.4;
  Picture moved(r, stage);
  EXPECT_EQ(moved.at(105, 5).r, 255);
  EXPECT_EQ(moved.at(5, 5).g, 255);  // not red any more
  keep->rotation = 90;               // now covers x 90..100
  Picture turned(r, stage);
  EXPECT_EQ(turned.at(95, 5).r, 255);
  EXPECT_EQ(turned.at(105, 5).g, 255);
  keep->x = 0;
  keep->rotation = 0;
  // A new Graphics at a freed address is drawn as itself, not as the old one.
  for (int i = 0; i < 50; ++i) {
    keep->art = art_of({rect_shape(Rect::of(0, 0, 10, 10), Paint::solid(i % 2 ? kRed : kBlue))});
    // Even passes are blue and read 0 in the red channel, odd ones are red and read 255. Drawing
    // in each pass brings every new art to the renderer before the next replaces it.
    EXPECT_EQ(Picture(r, stage).at(5, 5).r, i % 2 ? 255 : 0) << i;
  }
}

TEST(WritePng, SameAsTheWindowAtScaleOne) {
  fs::path dir = scratch_dir();
  Stage stage;
  auto s = sprite_with(Rect::of(10, 10, 300, 200), kGreen);
  // The turned box and the text give many partly covered edge pixels, where even a small
  // difference between the two ways of drawing would show.
  s->rotation = 10;
  s->addChild(text_field("Şeker", 200, 40));
  stage.top()->addChild(s);
  std::string err;
  fs::path file = dir / "shot.png";
  ASSERT_TRUE(write_png(stage, file.string(), &err)) << err;

  cairo_surface_t* back = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(back), 800);
  EXPECT_EQ(cairo_image_surface_get_height(back), 480);
  Renderer r;
  Picture window(r, stage);
  cairo_surface_flush(back);
  const unsigned char* d = cairo_image_surface_get_data(back);
  int stride = cairo_image_surface_get_stride(back), mismatches = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 800; ++x) {
      uint32_t px = *reinterpret_cast<const uint32_t*>(d + y * stride + x * 4);
      Rgb w = window.at(x, y);
      // The top byte is left out, so it does not matter whether the PNG was read back with an
      // alpha channel. The colours must match exactly, with no tolerance.
      mismatches += int(px >> 16 & 0xff) != w.r || int(px >> 8 & 0xff) != w.g || int(px & 0xff) != w.b;
    }
  cairo_surface_destroy(back);
  EXPECT_EQ(mismatches, 0);

  // The parent directories do not exist, so the file cannot be created. The call must then return
  // false and name the path in its message.
  std::string bad = (dir / "no" / "such" / "dir" / "shot.png").string();
  EXPECT_FALSE(write_png(stage, bad, &err));
  EXPECT_NE(err.find(bad), std::string::npos) << err;
  fs::remove_all(dir);
}
