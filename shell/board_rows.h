// The rows of the score document (`lumoboard.xml`) as the two score lists
// read them: row i takes the i-th `kulad`, `tarih` and `skor` of the whole
// document, each in document order, so a row needs all three.
#pragma once

#include <string>
#include <vector>

#include "platform/xml.h"

namespace shell {

struct BoardRow {
  std::string kulad, tarih, skor;
};

// Every complete row of the document under `top`.
std::vector<BoardRow> board_rows(const platform::XmlNode& top);

// How many rows a list builds: `dosyano` read as a number, no more than the
// rows the document holds and no more than the board has room for. NaN or
// less than 1: none.
int rows_to_build(double dosyano, int entries, int room);

}  // namespace shell
