/*
 * Turns account variables and board rows into response bodies. Text from the database goes through
 * one escaping routine, dates being reordered first, and is then set into fixed markup; form
 * answers leave the escaping to platform::encode_form. Nothing here keeps state between calls.
 */
#include "gameserver/pages.h"

#include "platform/codepage.h"

namespace gameserver {

namespace {

// The cast to unsigned matters: where char is signed, the bytes of a multi-byte UTF-8 character
// would be negative, count as below 0x20 and turn into '?'. The apostrophe differs because HTML 4
// does not define &apos;.
std::string escape(std::string_view in, bool html) {
  std::string out;
  out.reserve(in.size() + 16);
  for (char c : in) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += html ? "&#39;" : "&apos;"; break;
      default:
        // Control characters are not allowed in XML 1.0 text; nicknames never
        // hold them, but a hand-edited database might.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') out += '?';
        else out += c;
    }
  }
  return out;
}

}  // namespace

std::string xml_escape(std::string_view utf8) { return escape(utf8, false); }
std::string html_escape(std::string_view utf8) { return escape(utf8, true); }

// The length test comes first, so that indexes 4 and 7 exist. Digits are not checked. "2024-03-09
// 18:05:00" gives "09.03.2024".
std::string display_date(std::string_view s) {
  if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
    std::string out;
    out += s.substr(8, 2);
    out += '.';
    out += s.substr(5, 2);
    out += '.';
    out += s.substr(0, 4);
    return out;
  }
  return std::string(s);
}

std::string encode_answer(const platform::FormVars& utf8_vars) {
  platform::FormVars cp;
  cp.reserve(utf8_vars.size());
  // Only values are converted; names pass as they are. This comes before encode_form, so that
  // windows-1254 bytes get URL-encoded, not UTF-8 ones.
  for (const auto& [name, value] : utf8_vars) cp.emplace_back(name, platform::to_cp1254(value));
  return platform::encode_form(cp);
}

std::string board_xml(const std::vector<BoardRow>& rows) {
  std::string x = "<?xml version=\"1.0\" encoding=\"windows-1254\"?>\n<skorlar>\n";
  for (const auto& r : rows) {
    x += "  <skorb><kulad>";
    x += xml_escape(r.nickname);
    x += "</kulad><tarih>";
    x += xml_escape(display_date(r.date));
    x += "</tarih><skor>";
    x += std::to_string(r.score);
    x += "</skor></skorb>\n";
  }
  x += "</skorlar>\n";
  return platform::to_cp1254(x);
}

std::string score_page(const std::vector<BoardRow>& rows, size_t limit) {
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"windows-1254\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Skor listesi / Score list</title>\n"
      "<style>body{font-family:sans-serif;margin:8px}table{border-collapse:collapse;width:100%}"
      "th,td{padding:3px 6px;border-bottom:1px solid #ccc;text-align:left}"
      "td.n{text-align:right}</style>\n</head>\n<body>\n"
      "<h1>Skor listesi / Score list</h1>\n";
  if (rows.empty()) {
    h += "<p>Henüz skor yok. / No scores yet.</p>\n";
  } else {
    h += "<table>\n<tr><th>Sıra / #</th><th>Takma ad / Nickname</th><th>Seviye / Level</th>"
         "<th>Skor / Score</th><th>Tarih / Date</th></tr>\n";
    size_t rank = 0;
    for (const auto& r : rows) {
      ++rank;
      h += "<tr><td class=\"n\">" + std::to_string(rank) + "</td><td>" + html_escape(r.nickname) +
           "</td><td class=\"n\">" + std::to_string(r.levels) + "</td><td class=\"n\">" + std::to_string(r.score) +
           "</td><td>" + html_escape(display_date(r.date)) + "</td></tr>\n";
    }
    h += "</table>\n";
    // limit cuts nothing here; it must be the one the rows were fetched with. The note also
    // appears when exactly that many scores exist.
    if (rows.size() >= limit)
      h += "<p>İlk " + std::to_string(limit) + " skor. / The first " + std::to_string(limit) + " scores.</p>\n";
  }
  h += "</body>\n</html>\n";
  return platform::to_cp1254(h);
}

}  // namespace gameserver
