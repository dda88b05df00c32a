/*
 * Holds the state that the game's parts share and moves it through the numbered scenes, building a
 * scene's children before its entry steps run. Entering scene 1 boots the game, and a usable
 * answer to the device lookup moves it on to scene 2. From then on sckay uploads a new level, its
 * success handler calls cagir to re-read the account, and that answer sets the live values
 * together with puantut and leveltut, the values last agreed with the server. A shared pointer
 * must hold the root before scene 1 is entered, because the handlers made during boot test a weak
 * pointer to it.
 */
#include "shell/anasahne.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "build_settings.h"
#include "platform/accessibility.h"
#include "platform/adverts.h"
#include "platform/cloud.h"
#include "platform/find.h"
#include "platform/library.h"
#include "platform/reachability.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "server/exchange.h"
#include "shell/banner.h"

namespace shell {
namespace {
// A numeric answer field; a missing or broken one keeps what the root had.
double answer_number(const server::Answer& a, const char* field, double keep) {
  double v = server::number(a, field);
  return std::isnan(v) ? keep : v;
}
}  // namespace

// The body reads services_, not services, which has already been moved from. The exchange is made
// here because boot and the account calls use exchange_ without testing it.
Anasahne::Anasahne(Services services, SceneTable scenes) : services_(std::move(services)), scenes_(std::move(scenes)) {
  name = "anasahne";
  mouseEnabled = false;
  exchange_ = std::make_unique<server::Exchange>(services_.http);
  bindFields();
  // Before scene 1: screen readers stay silent for the whole game.
  platform::screen_readers_silent();
}

Anasahne::~Anasahne() { releaseServices(); }

// Runs at the end of a run and again from the destructor, so each step must bear a second call: by
// then the monitors are null and the hooks empty. adView2 is only forgotten, as the advertising
// service owns it.
void Anasahne::releaseServices() {
  if (monitorn) monitorn->stop();
  monitorn.reset();
  monitor.reset();
  interstitial.reset();
  adView2 = nullptr;
  fonchannel.stop();
  hooks = Hooks{};
}

void Anasahne::trace(const std::string& line) const {
  if (services_.trace) services_.trace(line);
}

// Without the empty check, an unset test nickname would equal the empty kulad of a player who has
// no account yet, and test mode would switch itself on.
bool Anasahne::testMode() const { return !services_.test_nickname.empty() && kulad == services_.test_nickname; }

// ---- fields ----

void Anasahne::bindFields() {
  // The table receives the addresses of the members, so a write through a field name lands
  // directly in the root.
  auto& f = fields_;
  f.bind("puan", &puan);
  f.bind("puanic", &puanic);
  f.bind("can", &can);
  f.bind("levels", &levels);
  f.bind("puantut", &puantut);
  f.bind("leveltut", &leveltut);
  f.bind("kulad", &kulad);
  f.bind("unicid", &unicid);
  f.bind("durum", &durum);
  f.bind("startno", &startno);
  f.bind("firstact", &firstact);
  f.bind("monitorno", &monitorno);
  f.bind("deger", &deger);
  f.bind("mapten", &mapten);
  f.bind("mapac", &mapac);
  f.bind("dil", &dil);
  f.bind("tmsj", &tmsj);
  f.bind("urlmon", &urlmon);
  f.bind("interad", &interad);
  f.bind("reklamsay", &reklamsay);
  f.bind("fonseskis", &fonseskis);
  f.bind("oyunmuzkis", &oyunmuzkis);
  f.bind("ziplama", &ziplama);
  f.bind("ziplanmis", &ziplanmis);
  f.bind("lumodur", &lumodur);
  f.bind("lumofirst", &lumofirst);
  f.bind("cubukac", &cubukac);
  // The position in the array gives the name: index 0 becomes "tas1x" and index 6 "tas7x". Keep
  // the order, or a name will reach another field.
  double* tas[] = {&tas1x, &tas2x, &tas3x, &tas4x, &tas5x, &tas6x, &tas7x};
  for (int i = 0; i < 7; ++i) f.bind("tas" + std::to_string(i + 1) + "x", tas[i]);
  double* cnum[] = {&cnum1, &cnum2, &cnum3, &cnum4, &cnum5, &cnum6, &cnum7, &cnum8, &cnum9};
  for (int i = 0; i < 9; ++i) f.bind("cnum" + std::to_string(i + 1), cnum[i]);
  f.bind("degl5", &degl5);
  f.bind("degl7", &degl7);
  f.bind("isin8data", &isin8data);
  f.bind("ejdergorun", &ejdergorun);
  f.bind("goblingonder", &goblingonder);
  f.bind("goblingonder2", &goblingonder2);
  f.bind("sayfa", &sayfa);
  f.bind("dosyano", &dosyano);
  f.bind("atessay", &atessay);
  f.bind("deg2", &deg2);
  std::string* ls[] = {&l1, &l2, &l3, &l4, &l5, &l6, &l7, &l8};
  for (int i = 0; i < 8; ++i) f.bind("l" + std::to_string(i + 1), ls[i]);
}

// Leaves adView2, interstitial and l1 to l8 as they are, so adverts set up just before it survive.
// It clears unicid, so boot must fill that in afterwards.
void Anasahne::resetFields() {
  puan = puanic = levels = puantut = leveltut = 0;
  can = 4;
  kulad.clear();
  unicid.clear();
  durum.clear();
  startno = firstact = monitorno = deger = 0;
  mapten = mapac = 0;
  dil = "trk";
  tmsj = 1;
  urlmon = interad = reklamsay = 0;
  fonseskis = 1;
  oyunmuzkis = 0;
  if (services_.sounds) fonses = services_.sounds->sound("fonmuzigi");
  fonchannel = myChannel = myChannell8 = platform::SoundChannel();
  ziplama = ziplanmis = 0;
  lumodur = 1;
  lumofirst = cubukac = 0;
  tas1x = tas2x = tas3x = tas4x = tas5x = tas6x = tas7x = 0;
  cnum1 = cnum2 = cnum3 = cnum4 = cnum5 = cnum6 = cnum7 = cnum8 = cnum9 = 0;
  degl5 = degl7 = 0;
  isin8data = ejdergorun = goblingonder = goblingonder2 = 0;
  sayfa = 0;
  // dosyano, atessay and deg2 are not created at boot: they hold nothing.
}

// ---- scene machine ----

void Anasahne::gotoScene(int n) {
  if (n < 1 || n > kScenes) {
    std::fprintf(stderr, "anasahne: there is no scene %d\n", n);
    return;
  }
  // Returning here also means that the entry steps do not run again for the scene already shown.
  if (n == scene_) return;
  trace("scene " + std::to_string(scene_) + " -> " + std::to_string(n));
  // Set before any child is made or set up, so that code called from here on reads the new number
  // from scene().
  scene_ = n;

  // Remove what the new scene does not hold (with its timers and handlers).
  for (const auto& o : scenes_.objects) {
    if (o.scenes.test(size_t(n))) continue;
    // The second test covers a name that stands in several rows: a row without scene n must not
    // remove a child that another row of the same name keeps in n.
    if (auto c = getChildByName(o.name); c && !scenes_.holds(n, o.name)) {
      removeChild(c.get());
      c->dispose();
    }
  }
  // Create what it holds and lay the scene's objects out in drawing order.
  std::vector<platform::DisplayPtr> created;
  // Counts only the rows that scene n holds, so they take the indexes 0, 1, 2 and so on in table
  // order, whether the child is new or kept.
  int at = 0;
  for (const auto& o : scenes_.objects) {
    if (!o.scenes.test(size_t(n))) continue;
    platform::DisplayPtr c = getChildByName(o.name);
    if (!c) {
      c = services_.library ? services_.library->create(o.class_name) : platform::make<platform::Sprite>();
      c->name = o.name;
      c->visible = o.visible;
      // Set-up waits until the whole scene is in place, so that a clip's setup can find siblings
      // that come later in the table.
      created.push_back(c);
      o.placeOn(n, &c->x, &c->y);
    } else if (!o.places.empty()) {
      o.placeOn(n, &c->x, &c->y);  // kept from the scene before, it moves to this scene's place
    }
    addChildAt(c, at++);
  }
  for (auto& c : created) {
    // The setup of an earlier clip may have removed this one, for example by going to another
    // scene.
    if (c->disposed() || c->parent() != this) continue;
    if (auto* s = dynamic_cast<Scripted*>(c.get())) s->setup();
  }
  enterScene(n);
}

// Calling an empty std::function throws std::bad_function_call, hence the test before this and the
// other hooks.
void Anasahne::lifeLostNotice(int level) {
  if (hooks.lifeLostNotice) hooks.lifeLostNotice(level);
}

void Anasahne::cikis() { lifeLostNotice(1); }
void Anasahne::cikis2() { lifeLostNotice(2); }
void Anasahne::cikis3() { lifeLostNotice(3); }
void Anasahne::cikis4() { lifeLostNotice(4); }
void Anasahne::cikis5() { lifeLostNotice(5); }
void Anasahne::cikis6() { lifeLostNotice(6); }
void Anasahne::cikis7() { lifeLostNotice(7); }
void Anasahne::cikis8() { lifeLostNotice(8); }

void Anasahne::stopPanelMonitor() {
  // monitorno names the log-in panel whose monitor runs. Any other value, such as the 0 set at
  // boot, stops nothing.
  if ((monitorno == 1 || monitorno == 2) && hooks.stopPanelMonitor) hooks.stopPanelMonitor(int(monitorno));
}

void Anasahne::hideBanner() {
  if (adView2) adView2->hide();
}

void Anasahne::badgeText() { platform::setText(*this, "usermc.user_txt", kulad); }

void Anasahne::showBadge(bool shown) { platform::setVisible(*this, "usermc", shown); }

// Runs as the last step of gotoScene, when the children exist and can be found by name. The
// shell's own steps come first and the scene's hook last, so a hook can override what the shell
// has set.
void Anasahne::enterScene(int n) {
  platform::Stage* st = services_.stage;
  switch (n) {
    case 1: boot(); break;
    case 2:
      reklamsay = 0;
      if (hooks.veriyenile) hooks.veriyenile();
      if (adView2) {
        adView2->set_placement(platform::BannerView::Placement{10, 10});  // top left
        adView2->hide();
      }
      // Scene 2 is entered many times in a run, and the flag keeps the handlers from being set
      // again. A dismissed advert loads the next one, ready for a later showing.
      if (interstitial && !interstitial_wired_) {
        interstitial_wired_ = true;
        interstitial->on_shown = [] {};
        interstitial->on_failed_to_show = [](const platform::AdError&) {};
        interstitial->on_dismissed = [this] {
          if (interstitial) interstitial->load();
        };
      }
      if (services_.ads) {
        // The service may answer after the root is gone: its handlers check first.
        auto& ci = services_.ads->consent_information();
        // Consent goes through a chain: the update succeeds, a form is available, the form loads,
        // and it is shown only if the status is still "required" at that moment. A break at any
        // link leaves the screen as it is.
        ci.on_update_success = [this, self = weak_from_this()] {
          if (self.expired()) return;
          auto& info = services_.ads->consent_information();
          if (!info.is_form_available()) return;
          info.load_form(
              [this, self](platform::ConsentForm& form) {
                if (self.expired()) return;
                if (services_.ads->consent_information().status() == platform::ConsentStatus::required) form.show();
              },
              [this, self](const platform::AdError& e) {
                if (!self.expired()) trace("consent form failed to load: " + e.message);
              });
        };
        ci.on_update_failure = [this, self = weak_from_this()](const platform::AdError& e) {
          if (!self.expired()) trace("consent update failed: " + std::to_string(e.code) + " " + e.message);
        };
        // Sent after both handlers are set, so that an answer given during the call still finds
        // them.
        ci.request_update();
      }
      badgeText();
      if (hooks.musicButtons) hooks.musicButtons();
      if (hooks.tickerRequest) hooks.tickerRequest();
      dilbelirle();
      if (hooks.connectMainButtons) hooks.connectMainButtons();
      if (mapac == 1) {
        if (hooks.mapLayout) hooks.mapLayout();
        cagir();
        for (const char* hidden : {"akanboard", "kayitmc", "anamenu"}) platform::setVisible(*this, hidden, false);
      }
      // The score differs from the agreed one but no new level was reached, so sckay would not
      // upload it. With puan 120, puantut 100 and both levels at 3, the re-read puts the server's
      // score back into puan.
      if (puan != puantut && levels == leveltut) cagir();
      break;
    case 3:
      badgeText();
      hideBanner();
      break;
    case 4:
      if (st) st->setFrameRate(40);
      stopPanelMonitor();
      hideBanner();
      // Level 1 can be played without an account, so the badge appears only if the lookup found
      // one.
      if (durum == "unic_var") showBadge(true);
      break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
      if (st) st->setFrameRate(40);
      showBadge(true);
      stopPanelMonitor();
      hideBanner();
      badgeText();
      break;
    case 12:
      stopPanelMonitor();
      hideBanner();
      showBadge(false);
      break;
    case 13:
      stopPanelMonitor();
      hideBanner();
      break;
    case 14: stopPanelMonitor(); break;
    case 15:
      if (st) st->setFrameRate(30);
      platform::setVisible(*this, "sesveok", true);
      stopPanelMonitor();
      hideBanner();
      showBadge(false);
      break;
    case 16:
    case 17:
      stopPanelMonitor();
      if (adView2) adView2->show();
      break;
    case 18:
      // The nested call completes the whole entry of scene 5, its hook included, before the next
      // line runs. The return then skips the hook of scene 18.
      gotoScene(5);
      stopPanelMonitor();
      hideBanner();
      return;
    case 19: gotoScene(11); return;
  }
  // The array has kScenes + 1 slots, so the scene number is the index and slot 0 stays unused.
  if (hooks.sceneEntry[n]) hooks.sceneEntry[n]();
}

// ---- boot ----

void Anasahne::setupAdverts() {
  // Without an advertising service adView2 and interstitial stay null, which is why their users
  // test them first.
  platform::AdService* ads = services_.ads;
  if (!ads) return;
  ads->setup(build_settings::ad_platform);
  // The configuration is read, changed and written back before initialise, so that the under-age
  // tag is already set when adverts are first requested.
  platform::RequestConfiguration config = ads->request_configuration();
  config.tag_for_under_age_of_consent = true;
  ads->set_request_configuration(config);
  // The service outlives the root at the end of a run: its handlers check first.
  ads->on_initialised = [this, self = weak_from_this()] {
    if (!self.expired() && adView2) adView2->load();
  };
  ads->initialise();
  ads->create_banner_view(build_settings::ad_banner_id, [this, self = weak_from_this()](platform::BannerView& view) {
    if (self.expired()) return;
    adView2 = &view;
    adView2->set_adaptive_width(int(services_.stage ? services_.stage->stageWidth() : 800));
    // Delivered after the service said it was ready: load now.
    if (services_.ads->initialised()) adView2->load();
  });
  interstitial = ads->create_interstitial(build_settings::ad_interstitial_id);
  interstitial->on_loaded = [] {};
  interstitial->on_error = [this](const platform::AdError& e) {
    trace("interstitial failed to load: " + std::to_string(e.code));
  };
  interstitial->load();
}

void Anasahne::boot() {
  // Guards against a second boot, which would wipe the score and account fields.
  if (booted_) return;
  booted_ = true;
  setupAdverts();
  resetFields();
  if (services_.http && services_.scheduler) {
    // Two monitors are made but only monitorn is started here. Its handler is set before start, so
    // that the first status is not lost.
    monitorn = std::make_unique<platform::ReachabilityMonitor>(*services_.http, *services_.scheduler, "",
                                                               build_settings::reach_interval_ms);
    monitorn->on_status = [this](bool available) { announceStatusn(available); };
    monitor = std::make_unique<platform::ReachabilityMonitor>(*services_.http, *services_.scheduler, "",
                                                              build_settings::reach_interval_ms);
    monitorn->start();
  }
  // Must follow resetFields, which clears unicid, and precede the lookup, which sends it.
  unicid = services_.device_id;
  cagirunic();
}

void Anasahne::announceStatusn(bool available) {
  // urlmon mirrors the last status reported: 1 when connected, 0 when not. It is set before
  // dilbelirle, so the language hook sees the new value.
  if (available) {
    bannerTimed("mesajanamc2", english() ? "DEVİCE CONNECTED TO INTERNET!!!" : "İNTERNETE BAĞLANILDI...");
    urlmon = 1;
    dilbelirle();
    // A start without the server: the lookup goes out again once it answers,
    // without waiting for the pause that runs.
    if (reported_unreachable_ && scene_ == 1 && !lookup_answered_ && !lookup_pending_) cagirunic();
  } else {
    bannerStatic("mesajanamc2", english() ? "DEVİCE NOT CONNECT TO INTERNET!!!" : "İNTERNET BAĞLANTISI YOK!!!");
    urlmon = 0;
    reported_unreachable_ = true;
  }
}

// ---- server exchange ----

void Anasahne::cagirunic() {
  // Marked before sending, since an answer that arrives during the call clears the mark and must
  // not be overwritten afterwards.
  lookup_pending_ = true;
  ++lookups_sent_;
  // A late answer never reaches a root that is gone.
  exchange_->lookup(
      unicid,
      [this, self = weak_from_this()](server::Code code, const server::Answer& a) {
        if (!self.expired()) islemtamamu(int(code), a);
      },
      [this, self = weak_from_this()](const std::string& why) {
        if (!self.expired()) lookupFailed(why);
      });
}

void Anasahne::lookupFailed(const std::string& why) {
  // Reached both when a request fails and when islemtamamu cannot use an answer. The mark is
  // cleared ahead of the early return, so it never stays set after a lookup has ended.
  lookup_pending_ = false;
  if (lookup_answered_ || scene_ != 1) return;
  platform::setVisible(*this, "acilis.sunucu_txt", true);
  if (!services_.scheduler) return;
  // The current pause is taken before the stored one doubles, which gives waits of 2, 4, 8, 16 and
  // 32 seconds, then 60, since 64 is over the limit.
  int pause = retry_ms_;
  retry_ms_ = std::min(retry_ms_ * 2, kLastRetryMs);
  std::fprintf(stderr, "fairy: waiting for the game server at %s: %s (asking again in %d s)\n",
               exchange_->url(server::paths::unic).c_str(), why.c_str(), pause / 1000);
  // Each lookup fails at most once, so one pause runs at a time; a lookup
  // that the reachability monitor sent meanwhile makes this pause void.
  services_.scheduler->call_after(pause, [this, self = weak_from_this(), sent = lookups_sent_] {
    // If this pause was set after lookup 3 and the monitor has since sent lookup 4, the counts
    // differ and the timer does nothing.
    if (self.expired() || sent != lookups_sent_) return;
    if (scene_ == 1 && !lookup_answered_ && !lookup_pending_) cagirunic();
  });
}

// An unknown device is a valid answer: durum records it and the game goes on with the boot values.
// Only a code that is neither success nor failure returns to the retry path, and it does so before
// lookup_answered_ is set.
void Anasahne::islemtamamu(int code, const server::Answer& a) {
  lookup_pending_ = false;
  if (lookup_answered_) return;  // a second answer after the game went on
  auto c = server::Code(code);
  if (c == server::Code::Failure) {
    durum = "unic_yok";
  } else if (c == server::Code::Success) {
    durum = "unic_var";
    kulad = server::text(a, "kulad");
    // Live and agreed values are set together, so nothing counts as unsent right after the lookup.
    // A missing number keeps the present puan for both.
    puan = puantut = answer_number(a, "puan", puan);
    levels = leveltut = answer_number(a, "levels", levels);
  } else {
    auto field = a.find("unicgelen");
    lookupFailed(field == a.end() ? "an answer without its result field unicgelen"
                                  : "an answer whose unicgelen is '" + field->second + "'");
    return;
  }
  // Set before the scene changes, so that a timer or status report that comes later sends no
  // further lookup.
  lookup_answered_ = true;
  platform::cloud_initialise(build_settings::cloud_config);
  if (scene_ == 1) nextScene();
}

void Anasahne::cagir() {
  exchange_->reread(kulad, unicid, [this](server::Code code, const server::Answer& a) { islemtamam2(int(code), a); });
}

void Anasahne::islemtamam2(int code, const server::Answer& a) {
  // Any other result leaves the account as it was, and no retry is made.
  if (server::Code(code) != server::Code::Success) return;
  kulad = server::text(a, "kulad");
  puan = puantut = answer_number(a, "puan", puan);
  levels = leveltut = answer_number(a, "levels", levels);
  std::string* ls[] = {&l1, &l2, &l3, &l4, &l5, &l6, &l7, &l8};
  for (int i = 0; i < 8; ++i) {
    std::string key = "l" + std::to_string(i + 1);
    // Only keys present in the answer overwrite their field: with l1 and l3 sent, l2 keeps its old
    // text.
    if (a.count(key)) *ls[i] = server::text(a, key);
  }
}

// With leveltut 3, a call with levels 4, puan 250 and can 0 is sent, while levels 3 is held back
// however high the score. A negative can also blocks the upload.
void Anasahne::sckay() {
  // Only a level beyond the last one the server confirmed is uploaded.
  if (!(puan > 0 && can >= 0 && levels > leveltut)) return;
  exchange_->upload(kulad, unicid, levels, puan, can,
                    [this](server::Code code, const server::Answer&) { islemtamams(int(code)); });
}

// puantut follows at once, but leveltut changes only when the re-read succeeds. Entering scene 2
// in between finds the two scores equal and so asks for no extra re-read on their account.
void Anasahne::islemtamams(int code) {
  if (server::Code(code) != server::Code::Success) return;
  cagir();
  puantut = puan;
}

// ---- main screen operations (filled in by the main screen) ----

void Anasahne::kayittamam() {
  if (hooks.kayittamam) hooks.kayittamam();
}

// Also called when the connection returns, which can be as early as scene 1.
void Anasahne::dilbelirle() {
  if (hooks.dilbelirle) hooks.dilbelirle();
}

void Anasahne::fonsess1() {
  if (hooks.fonsess1) hooks.fonsess1();
}

// ---- banners ----

void Anasahne::bannerTimed(const std::string& banner, const std::string& text) { banner_timed(this, banner, text); }

void Anasahne::bannerStatic(const std::string& banner, const std::string& text) { banner_static(this, banner, text); }

}  // namespace shell
