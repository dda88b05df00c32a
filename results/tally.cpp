/*
 * Runs the score count that ends a level. puanhesapf() rates the play, fills the texts and starts
 * a timer whose ticks go to zamanfonkp(); the tick that reaches `bolumv` calls lastTick(), which
 * puts the bonus into root `puan` and hands over to the virtual countDone(). A count of zero goes
 * straight to lastTick(), so both ways end alike. On level 1 countDone() takes the common way only
 * when `durum` is "unic_var"; otherwise it shows buttons that open the registration panel or drop
 * the score.
 */
#include "results/tally.h"

#include "account/messages.h"
#include "account/registration_panel.h"
#include "shell/banner.h"

#include <algorithm>
#include <cstdint>

#include "levels/frame/level_frame.h"
#include "platform/find.h"
#include "platform/text.h"
#include "platform/var.h"
#include "results/like_clip.h"
#include "results/rating.h"
#include "results/sound_object.h"
#include "shell/anasahne.h"

namespace results {

void ScoreTally::setup() {
  ready_ = true;
  bolum = 0;
  hakno = 0;
  bolumv = 0;
  toplam = 0;
  yaz = 0;
  platform::setVisible(*this, "cik", false);
  if (auto cik = getChildByName("cik")) cik->on(platform::PointerKind::Down, [this](const auto&) { cki1(); });
}

void ScoreTally::puanhesapf() {
  if (started_) return;  // one count per level end
  // The call is virtual, so on level 1 this also wires the save and leave buttons.
  if (!ready_) setup();
  started_ = true;
  auto& root = root_;
  const bool english = root.english();
  using platform::num_to_text;

  sayac = library_sound(root_, "sayacses");
  platform::setText(*this, "toplamt_txt", english ? "TOTAL POINT:" : "TOPLAM PUAN:");
  platform::setText(*this, "puan_txt", (english ? "YOUR POINTS: " : "PUANINIZ: ") + num_to_text(root.puan));
  platform::setText(*this, "can_txt",
                    english ? "REMAİNİNG LİVE:" + num_to_text(root.can) + "\n (ADDİTİONAL POİNTS: \n LİVE x 5)"
                            : "KALAN CAN: " + num_to_text(root.can) + "\n (EK PUAN:CAN x 5)");

  levels::LevelFrame* lv = level();
  // `puan` does not hold the bonus yet: 60 points on level 1 give two likes and a bonus of 10.
  // With no level at hand the elapsed time counts as 0.
  Rating r = rate(level_number_, root.puan, lv ? lv->ekzaman : 0, root.levels, english);
  bolum = r.bolum;
  platform::setText(*this, "zaman_txt", r.zaman);
  if (auto like = std::dynamic_pointer_cast<platform::MovieClip>(getChildByName("likemc"))) {
    like->visible = true;
    like->gotoAndPlay(LikeClip::segmentStart(r.likes));
  }

  hakno = 5 * root.can;
  // Lives never go below 0; a broken count would only count nothing.
  double points = bolum + hakno;
  // The cap keeps the value in range for this conversion and for the timer's int. A rating bonus
  // of 30 with 3 lives gives 30 + 15 = 45 ticks, 2.25 seconds.
  bolumv = points > 0 ? std::uint32_t(std::min(points, 1e6)) : 0;
  if (bolumv == 0) {
    // Nothing to count: the total stands at once and the tally ends.
    yaz = root.puan;
    platform::setText(*this, "toplam_txt", num_to_text(yaz));
    lastTick();
    return;
  }
  zamanp = platform::Timer::create(this, kTickMs, int(bolumv));
  zamanp->onTick([this] { zamanfonkp(); });
  zamanp->start();
}

void ScoreTally::zamanfonkp() {
  // Read at every tick: muting the level mid-count silences the rest.
  if (effectsOn()) sayac.play();
  toplam += 1;
  // Root `puan` stays as it is during the count, so a tally cut short leaves no partial bonus
  // behind.
  yaz = root_.puan + toplam;
  platform::setText(*this, "toplam_txt", platform::num_to_text(yaz));
  if (toplam == bolumv) lastTick();
}

void ScoreTally::lastTick() {
  // There is no timer when puanhesapf() found nothing to count.
  if (zamanp) zamanp->stop();
  auto& root = root_;
  // The bonus belongs to the level scene that is shown; a tally that has
  // outlived it adds nothing.
  levels::LevelFrame* lv = level();
  // Comparing the child's address with `lv` also rules out another object that now stands under
  // the same instance name.
  if (!lv || root.scene() != lv->row().scene || root.child(lv->row().instance).get() != lv) {
    root.trace("tally: level " + std::to_string(level_number_) + " is no longer shown; nothing added");
    return;
  }
  // The bonus must be in before countDone(), whose sckay() uploads the score.
  root.puan += toplam;
  countDone();
}

void ScoreTally::countDone() {
  root_.sckay();
  platform::setVisible(*this, "cik", true);
}

void ScoreTally::cki1() { visible = false; }

// ---- level 1 ----

void FirstLevelTally::setup() {
  ScoreTally::setup();
  platform::setVisible(*this, "cik2", false);
  auto wire = [this](const char* child, void (FirstLevelTally::*press)()) {
    if (auto b = getChildByName(child))
      b->on(platform::PointerKind::Down, [this, press](const auto&) { (this->*press)(); });
  };
  wire("kaydet_btn", &FirstLevelTally::savk);
  wire("save_btn", &FirstLevelTally::sav);
  wire("cik2", &FirstLevelTally::cki2);
}

void FirstLevelTally::countDone() {
  // Without an account sckay() is not called; the bonus is already in `puan` and waits for the
  // player's choice.
  if (root_.durum == "unic_var") {
    ScoreTally::countDone();
    return;
  }
  offer();
}

void FirstLevelTally::offer() {
  const bool english = root_.english();
  platform::setVisible(*this, "kaydet_btn", !english);
  platform::setVisible(*this, "save_btn", english);
  platform::setVisible(*this, "cik2", true);
}

void FirstLevelTally::savk() { openRegistration(); }
void FirstLevelTally::sav() { openRegistration(); }

void FirstLevelTally::openRegistration() {
  auto panel = std::dynamic_pointer_cast<account::RegistrationPanel>(getChildByName("kayitmc"));
  if (!panel) {
    root_.trace("tally: no registration panel `kayitmc` in the level-1 tally");
    return;
  }
  // The panel may answer after this tally is gone: it then finds nothing to tell.
  std::weak_ptr<DisplayObject> self = weak_from_this();
  // The panel is a child of this tally, so a shared pointer in its callback would form a cycle.
  // The disposed() test covers a tally that is still referenced but already taken down.
  panel->kayittamam = [self] {
    auto me = std::dynamic_pointer_cast<FirstLevelTally>(self.lock());
    if (me && !me->disposed()) me->kayittamam();
  };
  panel->visible = true;
  panel->mon();
}

// Swaps `cik2` for `cik`, so that closing the tally now keeps the score, and sets `durum` so that
// a later countDone() takes the upload way.
void FirstLevelTally::kayittamam() {
  auto& root = root_;
  shell::banner_timed(this, "mesajmc", account::message(account::Message::Saved).in(root.english()));
  platform::setVisible(*this, "kaydet_btn", false);
  platform::setVisible(*this, "save_btn", false);
  platform::setVisible(*this, "cik", true);
  platform::setVisible(*this, "cik2", false);
  root.durum = "unic_var";
  root.firstact = 1;
}

void FirstLevelTally::cki2() {
  auto& root = root_;
  // Clears the whole score, including the bonus that lastTick() has just added.
  root.levels = 0;
  root.puan = 0;
  root.gotoScene(2);  // the level and this tally are gone from here on
}

}  // namespace results
