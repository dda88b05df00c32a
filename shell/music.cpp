/*
 * Plays one looping tune on the root's channel and keeps the play and pause buttons and the
 * credits panel in step with it. The state is two root fields, `fonseskis` and `oyunmuzkis`, which
 * the main screen and the story share, so a choice made in one is seen by the other. Handlers
 * write the fields and then let `fonsess1` or `fonsess` act on them, and the order of those steps
 * matters. Installing also hooks up the help and story scenes.
 */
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

platform::DisplayPtr overlayButton(Anasahne& root, const char* button) {
  auto overlay = root.child("sesveok");
  return overlay ? overlay->getChildByName(button) : nullptr;
}

// A pair of music buttons under `at` ("" on the main screen, "sesveok." on the
// story overlay): pause shows while the tune plays, play while it rests.
void showMusicButtons(Anasahne& r, const std::string& at, bool playing) {
  // `at` carries its own dot, so "sesveok." gives the path "sesveok.play_btn" and "" gives a
  // button of the root itself.
  platform::setVisible(r, at + "play_btn", !playing);
  platform::setVisible(r, at + "pause_btn", playing);
}

// The credits panel takes the ticker's place, and gives it back.
void showCredits(Anasahne& root, bool shown) {
  platform::setVisible(root, "akanboard", !shown);
  platform::setVisible(root, "musichak", shown);
  if (shown)
    if (auto panel = root.childAs<MusicHak>("musichak")) panel->showLanguage();
}

// "https://music.example.com/" shows as "music.example.com".
std::string address_caption(std::string url) {
  // The scheme goes first, then every closing slash. A text without a scheme keeps its start, and
  // one that is all slashes ends empty.
  if (auto p = url.find("://"); p != std::string::npos) url.erase(0, p + 3);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

void playTune(Anasahne& root) {
  // Stopped before the channel is overwritten; afterwards the old play could no longer be reached
  // to stop it.
  root.fonchannel.stop();
  root.fonchannel = root.fonses.play(kTuneLoops);
}

void stopTune(Anasahne& root) { root.fonchannel.stop(); }

// ---- main screen ----

void fonsess1(Anasahne& root) {
  // The sky's language trigger runs this on each of its loops, so a button change that leaves
  // `oyunmuzkis` as it was does not last.
  bool on = root.oyunmuzkis == 1;
  showMusicButtons(root, "", on);
}

void onClickPlay22(Anasahne& root) {
  playTune(root);
  showCredits(root, true);
  showMusicButtons(root, "", true);
  root.oyunmuzkis = 1;
  root.fonseskis = 0;
  fonsess1(root);
}

void onClickPause21(Anasahne& root) {
  showMusicButtons(root, "", false);
  showCredits(root, false);
  root.oyunmuzkis = 0;
  stopTune(root);
  // This does not keep the story silent: `storyMusic` finds `oyunmuzkis` 0 and clears this field
  // again.
  root.fonseskis = 1;
  fonsess1(root);
}

void abm(Anasahne& root) { showCredits(root, true); }

void connectMusicButtons(Anasahne& root) {
  fonsess1(root);
  if (auto b = root.child("play_btn"))
    b->on(PointerKind::Click, [&root](const platform::PointerEvent&) { onClickPlay22(root); });
  if (auto b = root.child("pause_btn"))
    b->on(PointerKind::Click, [&root](const platform::PointerEvent&) { onClickPause21(root); });
  if (auto b = root.child("aboutmusic"))
    b->on(PointerKind::Down, [&root](const platform::PointerEvent&) { abm(root); });
}

// ---- story overlay ----

void fonsess(Anasahne& root) {
  // With `fonseskis` 0 and `oyunmuzkis` 1 neither branch runs, so a tune the player switched on
  // plays on without a restart.
  if (root.fonseskis == 0 && root.oyunmuzkis == 0) {
    playTune(root);
    showMusicButtons(root, "sesveok.", true);
  }
  if (root.fonseskis == 1) {
    root.oyunmuzkis = 0;
    stopTune(root);
    showMusicButtons(root, "sesveok.", false);
  }
}

void onClickPause2(Anasahne& root) {
  showMusicButtons(root, "sesveok.", false);
  stopTune(root);
  root.oyunmuzkis = 0;
  root.fonseskis = 1;
  fonsess(root);
}

void onClickPlay2(Anasahne& root) {
  showMusicButtons(root, "sesveok.", true);
  root.fonseskis = 0;
  // Must run while `oyunmuzkis` is still 0, since `fonsess` starts the tune only then. After a
  // pause the fields go from 1 and 0 to 0 and 0, the tune starts, and the next line makes them 0
  // and 1. Setting that field earlier would leave silence.
  fonsess(root);
  root.oyunmuzkis = 1;
}

void storyMusic(Anasahne& root) {
  // Turns the off state into the one in which `fonsess` starts the tune, so it must come before
  // that call.
  if (root.oyunmuzkis == 0) root.fonseskis = 0;
  if (auto b = overlayButton(root, "play_btn"))
    b->on(PointerKind::Click, [&root](const platform::PointerEvent&) { onClickPlay2(root); });
  if (auto b = overlayButton(root, "pause_btn"))
    b->on(PointerKind::Click, [&root](const platform::PointerEvent&) { onClickPause2(root); });
  fonsess(root);
}

// ---- credits panel ----

void MusicHak::setup() {
  // The two sites show their address; the licence its short name.
  struct Link {
    const char* button;
    const char* url;
    bool shows_address;
  };
  for (Link l :
       {Link{"link1", build_settings::music_author_site, true}, Link{"link2", build_settings::stock_music_site, true},
        Link{"link3", build_settings::licence_url, false}}) {
    auto b = getChildByName(l.button);
    if (!b) continue;
    // The click handler keeps its own copy, because this string ends with the loop pass.
    std::string url = l.url;
    auto cap = platform::findText(*b, "caption");
    if (cap && l.shows_address) cap->setText(address_caption(url));
    b->on(PointerKind::Click, [this, url](const platform::PointerEvent&) {
      // Looked up at the click, not at setup, so an opener set later still works; with none set,
      // the click does nothing.
      if (auto& open = root_.services().open_url) open(url);
    });
  }
  // Closing only brings the ticker back; the tune and its two fields stay as they are.
  if (auto b = getChildByName("cik"))
    b->on(PointerKind::Down, [this](const platform::PointerEvent&) { showCredits(root_, false); });
  showLanguage();
}

void MusicHak::showLanguage() { show_language_twins(*this, root_.english()); }

// ---- installing the part ----

void install_music(platform::Library& library, Anasahne& root) {
  library.register_class(MusicHak::kClass, [&root] { return std::make_shared<MusicHak>(root); });
  register_help(library, root);
  register_story(library, root);
  root.hooks.musicButtons = [&root] { connectMusicButtons(root); };
  root.hooks.fonsess1 = [&root] { fonsess1(root); };
  // The index is the scene number: 12 the help pages, 15 the story.
  root.hooks.sceneEntry[12] = [&root] { helpEntry(root); };
  root.hooks.sceneEntry[15] = [&root] { storyEntry(root); };
}

}  // namespace shell
