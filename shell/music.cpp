#include "shell/music.h"

#include <string>

#include "build_settings.h"
#include "platform/find.h"
#include "platform/library.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/help.h"
#include "shell/story.h"

namespace shell {
namespace {

using platform::PointerKind;

platform::DisplayPtr overlayButton(const char* button) {
  auto overlay = anasahne().child("sesveok");
  return overlay ? overlay->getChildByName(button) : nullptr;
}

// A pair of music buttons under `at` ("" on the main screen, "sesveok." on the
// story overlay): pause shows while the tune plays, play while it rests.
void showMusicButtons(Anasahne& r, const std::string& at, bool playing) {
  platform::setVisible(r, at + "play_btn", !playing);
  platform::setVisible(r, at + "pause_btn", playing);
}

// The credits panel takes the ticker's place, and gives it back.
void showCredits(bool shown) {
  Anasahne& r = anasahne();
  platform::setVisible(r, "akanboard", !shown);
  platform::setVisible(r, "musichak", shown);
  if (shown)
    if (auto panel = r.childAs<MusicHak>("musichak")) panel->showLanguage();
}

// "https://music.example.com/" shows as "music.example.com".
std::string address_caption(std::string url) {
  if (auto p = url.find("://"); p != std::string::npos) url.erase(0, p + 3);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

void playTune() {
  Anasahne& r = anasahne();
  r.fonchannel.stop();
  r.fonchannel = r.fonses.play(kTuneLoops);
}

void stopTune() { anasahne().fonchannel.stop(); }

// ---- main screen ----

void fonsess1() {
  Anasahne& r = anasahne();
  bool on = r.oyunmuzkis == 1;
  showMusicButtons(r, "", on);
}

void onClickPlay22() {
  Anasahne& r = anasahne();
  playTune();
  showCredits(true);
  showMusicButtons(r, "", true);
  r.oyunmuzkis = 1;
  r.fonseskis = 0;
  fonsess1();
}

void onClickPause21() {
  Anasahne& r = anasahne();
  showMusicButtons(r, "", false);
  showCredits(false);
  r.oyunmuzkis = 0;
  stopTune();
  r.fonseskis = 1;
  fonsess1();
}

void abm() { showCredits(true); }

void connectMusicButtons() {
  Anasahne& r = anasahne();
  fonsess1();
  if (auto b = r.child("play_btn")) b->on(PointerKind::Click, [](const platform::PointerEvent&) { onClickPlay22(); });
  if (auto b = r.child("pause_btn")) b->on(PointerKind::Click, [](const platform::PointerEvent&) { onClickPause21(); });
  if (auto b = r.child("aboutmusic")) b->on(PointerKind::Down, [](const platform::PointerEvent&) { abm(); });
}

// ---- story overlay ----

void fonsess() {
  Anasahne& r = anasahne();
  if (r.fonseskis == 0 && r.oyunmuzkis == 0) {
    playTune();
    showMusicButtons(r, "sesveok.", true);
  }
  if (r.fonseskis == 1) {
    r.oyunmuzkis = 0;
    stopTune();
    showMusicButtons(r, "sesveok.", false);
  }
}

void onClickPause2() {
  Anasahne& r = anasahne();
  showMusicButtons(r, "sesveok.", false);
  stopTune();
  r.oyunmuzkis = 0;
  r.fonseskis = 1;
  fonsess();
}

void onClickPlay2() {
  Anasahne& r = anasahne();
  showMusicButtons(r, "sesveok.", true);
  r.fonseskis = 0;
  fonsess();
  r.oyunmuzkis = 1;
}

void storyMusic() {
  Anasahne& r = anasahne();
  if (r.oyunmuzkis == 0) r.fonseskis = 0;
  if (auto b = overlayButton("play_btn")) b->on(PointerKind::Click, [](const platform::PointerEvent&) { onClickPlay2(); });
  if (auto b = overlayButton("pause_btn")) b->on(PointerKind::Click, [](const platform::PointerEvent&) { onClickPause2(); });
  fonsess();
}

// ---- credits panel ----

void MusicHak::setup() {
  // The two sites show their address; the licence its short name.
  struct Link {
    const char* button;
    const char* url;
    bool shows_address;
  };
  for (Link l : {Link{"link1", build_settings::music_author_site, true},
                 Link{"link2", build_settings::stock_music_site, true}, Link{"link3", build_settings::licence_url, false}}) {
    auto b = getChildByName(l.button);
    if (!b) continue;
    std::string url = l.url;
    auto cap = platform::findText(*b, "caption");
    if (cap && l.shows_address) cap->setText(address_caption(url));
    b->on(PointerKind::Click, [url](const platform::PointerEvent&) {
      if (auto& open = anasahne().services().open_url) open(url);
    });
  }
  if (auto b = getChildByName("cik")) b->on(PointerKind::Down, [](const platform::PointerEvent&) { showCredits(false); });
  showLanguage();
}

void MusicHak::showLanguage() { show_language_twins(*this, anasahne().english()); }

// ---- installing the part ----

void install_music(platform::Library& library, Anasahne& root) {
  library.register_class(MusicHak::kClass, [] { return std::make_shared<MusicHak>(); });
  register_help(library);
  register_story(library);
  root.hooks.musicButtons = connectMusicButtons;
  root.hooks.fonsess1 = fonsess1;
  root.hooks.sceneEntry[12] = helpEntry;
  root.hooks.sceneEntry[15] = storyEntry;
}

}  // namespace shell
