// The message banners stand clear of what the player presses: on every scene
// where a banner shows, neither banner meets a visible button or input field,
// whatever panel of that scene is open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "shell/whole_game.h"

namespace {

using platform::DisplayObject;
using platform::PointerKind;

bool shown(const DisplayObject* o) {
  for (; o; o = o->parent())
    if (!o->visible) return false;
  return true;
}

bool pressable(const DisplayObject& o) {
  if (o.has(PointerKind::Down) || o.has(PointerKind::Up) || o.has(PointerKind::Click)) return true;
  auto* t = dynamic_cast<const platform::TextField*>(&o);
  return t && t->type() == platform::TextField::Type::Input;
}

// Every shown button or input field below `o`, by path.
void collect(const DisplayObject& o, const std::string& path,
             std::vector<std::pair<std::string, const DisplayObject*>>& out) {
  for (const auto& c : o.children()) {
    if (!c->visible) continue;
    std::string p = path.empty() ? c->name : path + "." + c->name;
    if (pressable(*c)) out.push_back({p, c.get()});
    collect(*c, p, out);
  }
}

struct BannerFixture : testsupport::WholeGame {
  void SetUp() override { build(); }

  // Shows each banner the scene holds and names what it covers.
  std::vector<std::string> covered(const std::string& where) {
    std::vector<std::string> hits;
    std::vector<std::pair<std::string, const DisplayObject*>> pressables;
    collect(root(), "", pressables);
    for (const char* name : {"mesajanamc", "mesajanamc2"}) {
      auto banner = root().child(name);
      if (!banner) continue;
      root().bannerStatic(name, "İNTERNET BAĞLANTISI YOK!!!");
      platform::Rect b = banner->stageBounds();
      for (const auto& [path, o] : pressables)
        if (shown(o) && !banner->contains(o) && o->stageBounds().intersects(b))
          hits.push_back(where + ": " + name + " covers " + path);
      banner->visible = false;
    }
    return hits;
  }

  // The panel (a path from the root) shown for a look, then hidden again.
  std::vector<std::string> coveredWithPanel(const std::string& where, const std::string& panel,
                                            const std::function<void(DisplayObject&)>& open = {}) {
    auto p = root().find(panel);
    if (!p) return {where + ": no " + panel};
    bool was = p->visible;
    p->visible = true;
    if (open) open(*p);
    auto hits = covered(where + " with " + panel);
    p->visible = was;
    return hits;
  }
};

TEST_F(BannerFixture, NoBannerCoversAButtonOrField) {
  std::vector<std::string> hits;
  auto add = [&hits](const std::vector<std::string>& more) { hits.insert(hits.end(), more.begin(), more.end()); };
  auto page2 = [](DisplayObject& panel) {
    if (auto* c = dynamic_cast<platform::MovieClip*>(&panel)) c->gotoAndStop(2);
  };

  add(covered("splash"));
  for (const char* dil : {"trk", "eng"}) {
    root().dil = dil;
    root().urlmon = 1;
    root().gotoScene(2);
    root().dilbelirle();
    add(covered(std::string("main screen ") + dil));
    add(coveredWithPanel("main screen", "anamenu"));
    add(coveredWithPanel("main screen", "unickayit"));
    if (auto menu = root().child("anamenu")) menu->visible = true;
    add(coveredWithPanel("main screen and menu", "unickayit"));
    if (auto menu = root().child("anamenu")) menu->visible = false;
    add(coveredWithPanel("main screen", "kayitmc2"));
    add(coveredWithPanel("main screen", "kayitmc2", page2));

    root().gotoScene(3);
    add(covered("saved games"));
    add(coveredWithPanel("saved games", "kayitmc"));
    add(coveredWithPanel("saved games", "kayitmc", page2));
    root().gotoScene(2);
  }
  root().dil = "trk";

  const char* levels[] = {"o1l1", "o1l2", "level3", "level4", "level5", "level6", "level7", "level8"};
  const char* panels[] = {"oyunadonmc", "gameover", "odulbildirmc", "oyundancikmc", "levelsonu", "levelsonu2"};
  for (int l = 1; l <= 8; ++l) {
    root().gotoScene(l + 3);
    std::string level = levels[l - 1];
    add(covered(level));
    // Every panel and button of the level at once (the objects table of level 7 too).
    if (auto clip = root().find(level))
      for (const auto& child : clip->children()) child->visible = true;
    add(covered(level + " with everything shown"));
    for (const char* panel : panels)
      if (root().find(level + "." + panel)) add(coveredWithPanel(level, level + "." + panel));
    root().gotoScene(2);
  }
  for (int scene : {12, 15, 16, 17}) {
    root().gotoScene(scene);
    add(covered("scene " + std::to_string(scene)));
    root().gotoScene(2);
  }
  EXPECT_TRUE(hits.empty()) << ::testing::PrintToString(hits);
}

}  // namespace
