#include "account/install.h"

#include "account/kayitmc.h"
#include "account/kayitmc2.h"
#include "account/menu_panel.h"
#include "account/nickname_form.h"
#include "account/password_form.h"
#include "platform/library.h"
#include "shell/anasahne.h"

namespace {
template <class T>
void add(platform::Library& library, shell::Anasahne& root) {
  library.register_class(T::kClass, [&root] { return std::make_shared<T>(root); });
}
}  // namespace

void install_account(platform::Library& library, shell::Anasahne& root) {
  add<account::KayitEkrani>(library, root);
  add<account::Level1KayitMc>(library, root);
  add<account::KayitEkrani2>(library, root);
  add<account::McKayit>(library, root);
  add<account::McKayit2>(library, root);
  // The log-in panel that completed a log-in (`monitorno`) stops its check
  // when a level or another screen is entered.
  root.hooks.stopPanelMonitor = [&root](int which) {
    const char* name = which == 1 ? "kayitmc" : which == 2 ? "kayitmc2" : nullptr;
    if (!name) return;
    if (auto panel = root.childAs<account::LoginPanel>(name)) panel->stopMonitor();
  };
}
