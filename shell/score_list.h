// The two score lists: the ticker's rows (`akanmc`, class `skorboarakan_49`,
// inside the board `akanboard` on the main screen) and the scoreboard
// (`scoreboard`, class `skorboard_324`, scene 16). Both work alike:
//
//   gonder2()            asks the server how many rows there are (lumobord.asp)
//   islemtamam21         a count of exactly "1": root `dosyano` = `sayi`, frame 2
//   frame 2, xmlYukle2() fetches the score document (lumoboard.xml)
//   xmlYuklendi2         reads it as XML
//   xmldekileriGetir2()  one `liste` row per entry, 33 units apart
//
// Frame 1 waits, frame 2 stops there for good: a list that already shows its
// rows fetches nothing more. Row i takes the i-th `kulad`, `tarih` and `skor`
// of the whole document. Answers hold the list weakly: one that comes after
// the list's scene has gone does nothing.
#pragma once

#include <string>

#include "platform/clip.h"
#include "platform/xml.h"
#include "server/exchange.h"
#include "shell/anasahne.h"
#include "shell/board_rows.h"

namespace shell {

// Where a list puts its rows and how many its board has room for.
struct RowLayout {
  double x = 0;
  double y = 0;  // row i stands at y + 33 i
  int room = 10;
};

inline constexpr double kRowStep = 33;

class ScoreList : public platform::MovieClip, public Scripted {
 public:
  static constexpr const char* kTickerClass = "skorboarakan_49";
  static constexpr const char* kBoardClass = "skorboard_324";
  static constexpr const char* kRowClass = "liste";

  ScoreList(Anasahne& root, RowLayout layout);

  void gonder2();
  void islemtamam21(bool ok, const server::Answer& answer);
  void xmlYukle2();
  void xmlYuklendi2(const std::string& text);
  void xmldekileriGetir2();

  // The scoreboard picks its captions by language; the ticker has none.
  void setup() override;

  int rowsBuilt() const { return rows_; }
  const RowLayout& layout() const { return layout_; }

 private:
  Anasahne& root_;
  RowLayout layout_;
  platform::XmlDocument xml_;
  int rows_ = 0;
};

void register_score_lists(platform::Library& library, Anasahne& root);

}  // namespace shell
