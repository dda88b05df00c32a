#include "shell/main_screen.h"

#include <string>

#include "build_settings.h"
#include "platform/find.h"
#include "platform/library.h"
#include "platform/reachability.h"
#include "shell/anasahne.h"
#include "shell/main_menu.h"
#include "shell/user_badge.h"

namespace shell {
namespace {

bool shownNow(const Anasahne& root, const char* name) {
  auto o = root.child(name);
  return o && o->visible;
}

void wire(Anasahne& root, const char* name, platform::PointerKind kind, void (*handler)(Anasahne&)) {
  // The root owns the button, so it outlives every press of it.
  if (auto b = root.child(name)) b->on(kind, [r = &root, handler](const platform::PointerEvent&) { handler(*r); });
}

void openMenu(Anasahne& root) {
  // Every way into the game leads through the menu, and it needs the server.
  if (root.urlmon != 1) return;
  auto menu = root.childAs<AnaMenu>("anamenu");
  if (!menu) return;
  menu->visible = true;
  menu->yenile();
  platform::setVisible(root, "akanboard", false);
  dilbelirle(root);
}

std::string makerPage(const std::string& page) {
  std::string site = build_settings::maker_site;
  if (!site.empty() && site.back() != '/') site += '/';
  return site + page;
}

void openPage(Anasahne& root, const std::string& url) {
  if (root.services().open_url) root.services().open_url(url);
}

// The language trigger `ditetikmc_55`: a twinkle of the main screen's sky
// that applies the language and the music buttons each time its loop starts.
class DilTetik : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "ditetikmc_55";
  explicit DilTetik(Anasahne& root) : root_(root) {
    addFrameScript(1, [this] {
      root_.dilbelirle();
      root_.fonsess1();
    });
  }

 private:
  Anasahne& root_;
};

}  // namespace

void veriyenile(Anasahne& root) {
  // The main screen opens with the badge hidden; an account shows it.
  root.showBadge(false);
  if (root.durum == "unic_var") {
    root.badgeText();
    root.showBadge(true);
  }
  // A player without an account who finished level 1 and did not save at
  // its tally starts again from nothing.
  if (root.firstact == 0 && root.levels == 2 && root.durum != "unic_var") {
    root.levels = 0;
    root.puan = 0;
  }
}

void dilbelirle(Anasahne& root) {
  bool eng = root.english();
  platform::setVisible(root, "basliktr", !eng);
  platform::setVisible(root, "baslikeng", eng);
  platform::setVisible(root, "menuac", !eng);
  platform::setVisible(root, "menuacen", eng);
  if (auto menu = root.childAs<AnaMenu>("anamenu")) menu->dilbelirle(eng, shownNow(root, "usermc"));
  // The ring around the language in use.
  if (auto m = root.find("trbtn.secili")) m->visible = !eng;
  if (auto m = root.find("enbtn.secili")) m->visible = eng;
  if (shownNow(root, "anamenu") || shownNow(root, "kayitmc")) platform::setVisible(root, "akanboard", false);
}

void connectMainButtons(Anasahne& root) {
  using platform::PointerKind;
  wire(root, "analink", PointerKind::Click, analinkac);
  wire(root, "privacyp", PointerKind::Click, privacyac);
  if (auto menu = root.childAs<AnaMenu>("anamenu")) menu->connect();
  wire(root, "menuac", PointerKind::Down, mac);
  wire(root, "menuacen", PointerKind::Down, mace);
  wire(root, "trbtn", PointerKind::Down, trsec);
  wire(root, "enbtn", PointerKind::Down, ensec);
}

void mac(Anasahne& root) { openMenu(root); }
void mace(Anasahne& root) { openMenu(root); }

void trsec(Anasahne& root) {
  root.dil = "trk";
  dilbelirle(root);
}

void ensec(Anasahne& root) {
  root.dil = "eng";
  root.tmsj = 0;  // arms level 1's big-stone hint
  dilbelirle(root);
}

void analinkac(Anasahne& root) { openPage(root, makerPage("")); }
void privacyac(Anasahne& root) { openPage(root, makerPage("privacy_policy_lumo.html")); }

void kayittamam(Anasahne& root) {
  root.hideBanner();
  platform::setVisible(root, "mesajanamc", true);
  if (auto menu = root.childAs<AnaMenu>("anamenu")) menu->yenile();
  // A log-in panel still open while another form completed.
  const std::pair<const char*, double> kPanels[] = {{"kayitmc", 1}, {"kayitmc2", 2}};
  for (auto [panel, number] : kPanels) {
    auto p = root.child(panel);
    if (!p || !p->visible) continue;
    p->visible = false;
    root.monitorno = number;
    if (auto clip = std::dynamic_pointer_cast<platform::MovieClip>(p)) clip->gotoAndStop(1);
  }
  root.badgeText();
  root.showBadge(true);
  root.durum = "unic_var";
  root.cagir();
  root.bannerTimed("mesajanamc", root.english() ? "SUCCES ENTER!!! \n WELLCOME " + root.kulad
                                                : "BAŞARILI GİRİŞ.. \n HOŞGELDİN " + root.kulad);
  if (auto menu = root.childAs<AnaMenu>("anamenu"))
    for (const char* b : {"otkapa", "exitnik", "kulgir", "enterbtn"}) platform::setVisible(*menu, b, false);
  // Opened from the menu's log-in button: the player stays where the panel was.
  if (root.startno == 0)
    if (int s = sceneForLevels(root.levels)) root.gotoScene(s);
}

void cikista(Anasahne& root) {
  root.showBadge(false);
  root.kulad.clear();
  root.puan = 0;
  root.can = 4;
  root.levels = 0;
  root.durum.clear();
  if (root.monitor) root.monitor->stop();
  platform::setVisible(root, "anamenu", false);
  dilbelirle(root);
}

void install_main_screen(platform::Library& library, Anasahne& root) {
  register_main_menu(library, root);
  register_user_badge(library, root);
  library.register_class(DilTetik::kClass, [&root] { return std::make_shared<DilTetik>(root); });
  root.hooks.veriyenile = [r = &root] { veriyenile(*r); };
  root.hooks.dilbelirle = [r = &root] { dilbelirle(*r); };
  root.hooks.kayittamam = [r = &root] { kayittamam(*r); };
  root.hooks.connectMainButtons = [r = &root] { connectMainButtons(*r); };
}

}  // namespace shell
