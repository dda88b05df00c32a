// What the server sends back: URL-encoded answers, the score document and the
// full score page. Everything is built as UTF-8 and converted to windows-1254
// at the very end (to_cp1254), as the game expects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gameserver/store.h"
#include "platform/form.h"

namespace gameserver {

std::string xml_escape(std::string_view utf8);
std::string html_escape(std::string_view utf8);

// "YYYY-MM-DD HH:MM:SS" -> "DD.MM.YYYY" (anything else is shown as it is).
std::string display_date(std::string_view stored);

// URL-encoded name=value pairs in windows-1254.
std::string encode_answer(const platform::FormVars& utf8_vars);

// lumoboard.xml: <skorlar><skorb><kulad/><tarih/><skor/></skorb>...</skorlar>, windows-1254.
std::string board_xml(const std::vector<BoardRow>& rows);

// lumopuan.asp: a plain HTML page with the whole list, windows-1254.
std::string score_page(const std::vector<BoardRow>& rows, size_t limit);

}  // namespace gameserver
