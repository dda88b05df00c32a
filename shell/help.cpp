#include "shell/help.h"

#include <algorithm>

#include "platform/find.h"
#include "platform/library.h"
#include "platform/stage.h"

namespace shell {
namespace {

using platform::PointerEvent;
using platform::PointerKind;

constexpr const char* kPageSets[] = {"sayfa1mc", "sayfa2mc"};

// Every handler acts on both page sets; only the current language's is seen.
template <class F>
void forEachPageSet(Anasahne& root, F f) {
  for (const char* set : kPageSets)
    if (auto page = root.childAs<platform::MovieClip>(set)) f(*page);
}

// The pointer-up that ends a drag is heard on the whole stage (its top
// container), where every pointer-up that lands on something arrives.
platform::DisplayObject* stageTop(Anasahne& root) {
  platform::Stage* st = root.services().stage;
  return st ? st->top().get() : nullptr;
}

// birak and birak2: the pointer is lifted, the pages stay where they are.
void birak(Anasahne& root) {
  platform::Stage* st = root.services().stage;
  if (!st) return;
  forEachPageSet(root, [st](platform::MovieClip& page) { st->stopDrag(&page); });
}

void dragHandlers(Anasahne& root, bool on) {
  platform::DisplayObject* top = stageTop(root);
  if (on) {
    if (top) top->on(PointerKind::Up, [&root](const PointerEvent&) { birak(root); });
    forEachPageSet(root, [&root](platform::MovieClip& page) {
      // surukle and surukle2: the page follows the pointer inside the bounds.
      page.on(PointerKind::Down, [&root, &page](const PointerEvent& ev) {
        if (auto* st = page.stage()) st->startDrag(&page, root.dikdortgen, ev.pointer);
      });
    });
  } else {
    if (top) top->off(PointerKind::Up);
    birak(root);
    forEachPageSet(root, [](platform::MovieClip& page) { page.off(PointerKind::Down); });
  }
}

void showPage(Anasahne& root) {
  int page = int(root.sayfa);
  forEachPageSet(root, [page](platform::MovieClip& set) { set.gotoAndStop(page); });
}

}  // namespace

void SayfaMc::setup() { gotoAndStop(1); }

void SayfaMc::onDispose() {
  // The scene is left (the page is already off the stage): the pointer-up
  // handler on the stage goes with it.
  if (platform::Stage* st = root_.services().stage) {
    st->stopDrag(this);
    st->top()->off(PointerKind::Up);
  }
  MovieClip::onDispose();
}

void turnlang(Anasahne& root) {
  bool eng = root.english();
  platform::setVisible(root, "sayfa1mc", !eng);
  platform::setVisible(root, "sayfa2mc", eng);
}

void helpEntry(Anasahne& root) {
  turnlang(root);
  root.sayfa = 1;
  root.dikdortgen = kZoomedDragBounds;
  auto wire = [&root](const char* button, PointerKind kind, void (*fn)(Anasahne&)) {
    if (auto b = root.child(button)) b->on(kind, [fn, &root](const PointerEvent&) { fn(root); });
  };
  wire("oksag", PointerKind::Click, ok1);
  wire("oksol", PointerKind::Click, ok2);
  wire("buyut", PointerKind::Click, b1);
  wire("kucult", PointerKind::Click, k1);
  wire("evlevel5", PointerKind::Down, kdl5);
  if (platform::DisplayObject* top = stageTop(root))
    top->on(PointerKind::Up, [&root](const PointerEvent&) { birak(root); });
}

void unzoom(Anasahne& root) {
  dragHandlers(root, false);
  forEachPageSet(root, [](platform::MovieClip& page) {
    page.scaleX = page.scaleY = 1;
    page.x = page.y = 0;
  });
  platform::setVisible(root, "buyut", true);
  platform::setVisible(root, "kucult", false);
}

void ok1(Anasahne& root) {
  root.sayfa += 1;
  if (root.sayfa >= kHelpPages + 1) {
    root.mapten = 5;
    root.gotoScene(15);
    return;
  }
  unzoom(root);
  showPage(root);
}

void ok2(Anasahne& root) {
  root.sayfa = std::clamp(root.sayfa - 1, 1.0, double(kHelpPages));
  unzoom(root);
  showPage(root);
}

void b1(Anasahne& root) {
  dragHandlers(root, true);
  // The page is drawn 800 x 480 at (0, 0): zoomed it is 1200 x 800.
  forEachPageSet(root, [](platform::MovieClip& page) {
    page.scaleX = kZoomedW / kPageW;
    page.scaleY = kZoomedH / kPageH;
    page.x = page.y = 0;
  });
  platform::setVisible(root, "buyut", false);
  platform::setVisible(root, "kucult", true);
}

void k1(Anasahne& root) { unzoom(root); }

void kdl5(Anasahne& root) {
  unzoom(root);
  root.gotoScene(2);
}

void register_help(platform::Library& library, Anasahne& root) {
  for (const char* cls : {"sayfa1mc_420", "sayfa2mc_421"})
    library.register_class(cls, [&root] { return std::make_shared<SayfaMc>(root); });
}

}  // namespace shell
