// The main screen (scene 2): title art, open-menu buttons, language buttons,
// links to the maker's pages and the user badge, each control in a Turkish
// and an English twin of which only the current language's one shows. The
// menu opens only while the game server is reachable (`urlmon` 1).
//
// The root's scene-2 entry runs veriyenile, dilbelirle and connectMainButtons
// through its hooks; kayittamam completes a log-in or registration from any
// scene that holds a log-in panel.
#pragma once

namespace platform {
class Library;
}

namespace shell {

class Anasahne;

// Registers the main screen's classes and fills the root's hooks.
void install_main_screen(platform::Library& library, Anasahne& root);

// Data refresh on entering the main screen.
void veriyenile(Anasahne& root);
// Applies `dil` to the main screen and the menu; touches only what the scene holds.
void dilbelirle(Anasahne& root);
void connectMainButtons(Anasahne& root);
void kayittamam(Anasahne& root);
// Log-out.
void cikista(Anasahne& root);

// Button handlers of the main screen.
void mac(Anasahne& root);        // open the menu (Turkish)
void mace(Anasahne& root);       // open the menu (English)
void trsec(Anasahne& root);      // Turkish
void ensec(Anasahne& root);      // English
void analinkac(Anasahne& root);  // the maker's home page
void privacyac(Anasahne& root);  // the privacy page

}  // namespace shell
