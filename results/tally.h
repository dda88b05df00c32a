// The end-of-level score tally, the level child `puanhesap`: one design for
// the eight levels (classes `puanhesap_140`, `puanhesap2_164` ...
// `puanhesap8_316`), which differ only in their rating rule (rating.h) and,
// for level 1, in what follows the count.
//
// puanhesapf() writes the score and lives, rates the level and plays the
// rating clip `likemc`, then counts the bonus (rating bonus + 5 per life)
// one point per 50 ms on the running total `toplam_txt`, with a tick sound
// while the level's effects are on. At the last tick the whole bonus goes
// into root `puan` at once, the root uploads it (`sckay`, which itself decides
// whether the level is new to the server) and the close button `cik` shows.
//
// The count's timer belongs to the tally, so it ends with the level scene:
// a scene left mid-count adds nothing and uploads nothing.
#pragma once

#include <cstdint>
#include <string>

#include "levels/frame/tally.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "shell/scripted.h"

namespace results {

class ScoreTally : public levels::Tally, public shell::Scripted {
 public:
  static constexpr double kTickMs = 50;

  ScoreTally(shell::Anasahne& root, int level) : root_(root), level_number_(level) {}

  // The clip's first frame: the fields to 0, `cik` hidden and wired.
  void setup() override;
  void puanhesapf() override;
  void zamanfonkp();  // one tick of the count
  void cki1();        // `cik`: the tally is closed

  int levelNumber() const { return level_number_; }
  bool counting() const { return zamanp && zamanp->running(); }

  // ---- fields of the tally ----
  std::uint32_t bolum = 0;   // rating bonus
  double hakno = 0;          // lives bonus: 5 x root `can`
  std::uint32_t bolumv = 0;  // points to count
  double toplam = 0;         // points counted so far
  double yaz = 0;            // total shown
  platform::TimerPtr zamanp;
  platform::Sound sayac;  // the tick, from `sayacses`

 protected:
  shell::Anasahne& root_;
  // What follows once the bonus is in root `puan`: the upload and the close
  // button (level 1 may offer an account instead).
  virtual void countDone();

 private:
  void lastTick();

  int level_number_;
  bool ready_ = false;    // the first frame has run (set-up or first use)
  bool started_ = false;  // puanhesapf ran: once per level end
};

// Level 1: a player without an account is offered to save (a registration
// panel in the tally) or to leave without saving, instead of the upload.
class FirstLevelTally : public ScoreTally {
 public:
  explicit FirstLevelTally(shell::Anasahne& root) : ScoreTally(root, 1) {}
  void setup() override;

  void savk();  // `kaydet_btn`
  void sav();   // `save_btn`
  void cki2();  // `cik2`: leave without saving
  // The registration panel saved the account: the saved message, then `cik`.
  void kayittamam();

 protected:
  void countDone() override;

 private:
  void offer();
  void openRegistration();
};

}  // namespace results
