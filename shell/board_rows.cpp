/*
 * Turns the score document into complete rows and works out how many of them a list shows.
 */
#include "shell/board_rows.h"

#include <algorithm>

namespace shell {
namespace {

std::vector<std::string> texts(const std::vector<platform::XmlNode>& nodes) {
  std::vector<std::string> out;
  out.reserve(nodes.size());
  for (const auto& n : nodes) out.push_back(n.text());
  return out;
}

}  // namespace

std::vector<BoardRow> board_rows(const platform::XmlNode& top) {
  if (!top) return {};
  auto kulad = texts(top.descendants("kulad"));
  auto tarih = texts(top.descendants("tarih"));
  auto skor = texts(top.descendants("skor"));
  // The shortest list decides: 5 names, 5 dates and 4 scores give 4 rows.
  size_t n = std::min({kulad.size(), tarih.size(), skor.size()});
  std::vector<BoardRow> rows(n);
  for (size_t i = 0; i < n; ++i) rows[i] = {std::move(kulad[i]), std::move(tarih[i]), std::move(skor[i])};
  return rows;
}

int rows_to_build(double dosyano, int entries, int room) {
  // A fraction counts as a further row: dosyano 2.5 with 10 entries and room for 8 gives 3.
  int limit = std::min(entries, room);
  int i = 0;
  while (i < limit && i < dosyano) ++i;  // false for NaN: no rows
  return i;
}

}  // namespace shell
