// `anasahne`, the one root object of the game.
//
// It holds every piece of state that more than one screen, panel or level
// needs, as plain public fields named as the game names them, and it is the
// machine of the 19 numbered scenes. Every part is handed the root when it is
// made, reads and writes its fields directly and asks it to go to a scene.
// Nothing is stored on the device between runs.
//
// Scenes: 1 boot; 2 main screen; 3 saved games; 4 to 11 levels 1 to 8; 12 help
// pages; 13 and 14 unreachable; 15 story; 16 scoreboard; 17 full score list;
// 18 and 19 pass straight on to 5 and 11. Which root children each scene holds
// is drawn content (assets/scenes.xml); going to a scene removes what the new
// scene does not hold, creates what it holds (each new clip runs its set-up),
// then runs the scene's entry script, all inside the go-to.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/fields.h"
#include "platform/geometry.h"
#include "platform/sound.h"
#include "platform/var.h"
#include "shell/scene_table.h"
#include "shell/scripted.h"
#include "shell/services.h"

namespace platform {
class ReachabilityMonitor;
class BannerView;
class FullScreenAd;
struct RequestConfiguration;
}  // namespace platform

namespace server {
class Exchange;
}

namespace shell {

class Anasahne : public platform::MovieClip {
 public:
  Anasahne(Services services, SceneTable scenes);
  ~Anasahne() override;

  // ---- progress and score ----
  double puan = 0;
  double puanic = 0;
  double can = 4;
  double levels = 0;
  double puantut = 0;
  double leveltut = 0;

  // ---- account ----
  std::string kulad;
  std::string unicid;
  std::string durum;
  double startno = 0;
  double firstact = 0;
  double monitorno = 0;
  double deger = 0;
  std::string l1, l2, l3, l4, l5, l6, l7, l8;  // filled by the account re-reads

  // ---- play mode and language ----
  double mapten = 0;
  double mapac = 0;
  std::string dil = "trk";
  double tmsj = 1;

  // ---- connectivity, adverts and music ----
  double urlmon = 0;
  double interad = 0;
  double reklamsay = 0;
  double fonseskis = 1;
  double oyunmuzkis = 0;
  platform::Sound fonses;
  platform::SoundChannel fonchannel;
  platform::SoundChannel myChannel;
  platform::SoundChannel myChannell8;
  std::unique_ptr<platform::ReachabilityMonitor> monitorn;
  std::unique_ptr<platform::ReachabilityMonitor> monitor;
  platform::BannerView* adView2 = nullptr;  // owned by the advertising service
  std::unique_ptr<platform::FullScreenAd> interstitial;

  // ---- fields of the levels ----
  double ziplama = 0, ziplanmis = 0;
  double lumodur = 1;
  double lumofirst = 0;
  double cubukac = 0;
  double tas1x = 0, tas2x = 0, tas3x = 0, tas4x = 0, tas5x = 0, tas6x = 0, tas7x = 0;
  double cnum1 = 0, cnum2 = 0, cnum3 = 0, cnum4 = 0, cnum5 = 0, cnum6 = 0, cnum7 = 0, cnum8 = 0, cnum9 = 0;
  int32_t degl5 = 0, degl7 = 0;
  double isin8data = 0;
  double ejdergorun = 0;
  double goblingonder = 0, goblingonder2 = 0;
  double sayfa = 0;
  platform::Rect dikdortgen;

  // ---- fields that boot does not create ----
  platform::Var dosyano;
  platform::Var atessay;
  platform::Var deg2;

  // ---- scene machine ----
  int scene() const { return scene_; }
  // Going to the scene already shown changes nothing.
  void gotoScene(int n);
  void nextScene() { gotoScene(scene_ + 1); }
  // A child of the root by instance name (null when the scene shown holds none).
  platform::DisplayPtr child(const std::string& child_name) const { return getChildByName(child_name); }
  template <class T>
  std::shared_ptr<T> childAs(const std::string& child_name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(child_name));
  }

  // ---- root operations other parts call ----
  // Life-lost notices of levels 1 to 8: the shown level's frame shows its own.
  void cikis();
  void cikis2();
  void cikis3();
  void cikis4();
  void cikis5();
  void cikis6();
  void cikis7();
  void cikis8();
  // Server exchange.
  void cagirunic();
  void cagir();
  void sckay();
  void kayittamam();
  void dilbelirle();
  void bannershow() {}  // the log-in panel's close calls it; nothing to do here
  void fonsess1();

  // ---- shared helpers ----
  // The message banner named `name` on the root, timed (plays 120 frames and
  // hides) or static (stays until hidden).
  void bannerTimed(const std::string& name, const std::string& text);
  void bannerStatic(const std::string& name, const std::string& text);
  void hideBanner();  // the banner advert
  bool english() const { return dil == "eng"; }
  // While `kulad` is the test nickname the levels make no hit tests.
  bool testMode() const;
  void trace(const std::string& line) const;

  // The parts of the game around the shell fill these in when they are
  // installed (an empty one does nothing). Scene 2's entry calls them in this order:
  // veriyenile, (adverts, badge text), musicButtons, tickerRequest, dilbelirle,
  // connectMainButtons, then mapLayout when `mapac` is 1.
  struct Hooks {
    // Main screen and menu.
    std::function<void()> veriyenile, dilbelirle, kayittamam, connectMainButtons;
    // Background music: the main-screen buttons by `oyunmuzkis`, and `fonsess1`.
    std::function<void()> musicButtons, fonsess1;
    // Level map: shown and laid out on scene 2 when `mapac` is 1.
    std::function<void()> mapLayout;
    // Scoreboards: the ticker's rows (scene 2) and the scoreboard's (scene 16).
    std::function<void()> tickerRequest;
    // Own steps of other scenes' entries (help 12, story 15, scoreboard 16,
    // full list 17), after the shell's; one function per scene.
    std::function<void()> sceneEntry[kScenes + 1];
    // Stops the reachability monitor of log-in panel 1 or 2.
    std::function<void(int which)> stopPanelMonitor;
    // The life-lost notice of level 1 to 8, while that level is shown.
    std::function<void(int level)> lifeLostNotice;
  };
  Hooks hooks;

  // The root for an answer or a timer that may come after it has gone
  // (empty when no shared pointer holds the root).
  std::weak_ptr<Anasahne> weak() { return std::static_pointer_cast<Anasahne>(weak_from_this().lock()); }

  Services& services() { return services_; }
  server::Exchange& exchange() { return *exchange_; }
  platform::FieldTable& fields() { return fields_; }

  // The run is over: let go of everything that belongs to the services
  // (monitors, adverts), before the services themselves go.
  void releaseServices();

  // Boot: set up adverts, give every field its value at boot, start the
  // connectivity monitor, read the device identifier, send the device lookup.
  void boot();
  // The answer handler of the device lookup.
  void islemtamamu(int code, const std::map<std::string, std::string>& answer);
  void islemtamam2(int code, const std::map<std::string, std::string>& answer);
  void islemtamams(int code);
  // The badge's text field gets `kulad`.
  void badgeText();
  void showBadge(bool shown);
  void announceStatusn(bool available);
  // Boot's lookup brought no usable answer: say so and ask again later.
  void lookupFailed(const std::string& why);

  // Pauses between boot's lookups: 2 s, doubled after each, at most 60 s.
  static constexpr int kFirstRetryMs = 2000;
  static constexpr int kLastRetryMs = 60000;

 private:
  void bindFields();
  void resetFields();
  void enterScene(int n);
  void stopPanelMonitor();
  void lifeLostNotice(int level);
  void setupAdverts();

  Services services_;
  SceneTable scenes_;
  std::unique_ptr<server::Exchange> exchange_;
  platform::FieldTable fields_;
  int scene_ = 0;
  bool booted_ = false;
  bool lookup_answered_ = false;  // the game has moved on from scene 1
  bool lookup_pending_ = false;
  int retry_ms_ = kFirstRetryMs;
  bool reported_unreachable_ = false;  // the monitor has said "no connection" once
  int lookups_sent_ = 0;               // a pause ends in a lookup only if none went out meanwhile
  bool interstitial_wired_ = false;
};

}  // namespace shell
