/*
 * Builds the services in order of dependency, hands them to the root as plain pointers, installs
 * the parts and enters scene 1. One shared GameState owns the services, and the callbacks given
 * back to the harness keep it alive after build_game returns. Its shutdown() takes the scene down
 * first and then the services, users before the things they use. game_hooks() only describes the
 * game and its defaults; the harness receives build_game through it as a function to call.
 */
#include "game/game.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "account/install.h"
#include "build_settings.h"
#include "levels/dragon/install.h"
#include "levels/frame/install.h"
#include "levels/numbers/install.h"
#include "levels/runner/install.h"
#include "levels/stonefall/install.h"
#include "platform/advert_stage.h"
#include "platform/adverts.h"
#include "platform/browser.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/library.h"
#include "platform/quit.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/timer_scheduler.h"
#include "results/install.h"
#include "shell/advert_art.h"
#include "shell/anasahne.h"
#include "shell/banner.h"
#include "shell/level_map.h"
#include "shell/main_screen.h"
#include "shell/music.h"
#include "shell/saved_games.h"
#include "shell/scoreboard.h"

namespace shell {
namespace {

// This game's salt for the device identifier the platform derives from the
// machine's id. Changing it gives every player a new identifier, so that the
// device lookup no longer finds their accounts: it stays as it is.
constexpr std::string_view kDeviceIdSalt = "fairy-game device identifier 1";

// --device-id when given; none in a headless run, so that no scenario depends
// on the machine; otherwise the one the platform derives for this game.
std::string device_id(const platform::LaunchOptions& options) {
  // An explicit id is tested first, so it applies in a headless run too.
  if (options.device_id) return platform::device_identifier(*options.device_id);
  if (options.headless) return "";
  return platform::machine_device_identifier(kDeviceIdSalt);
}

// Everything the run keeps; let go of in reverse order of need by shutdown().
struct GameState {
  // The services hold references to one another: ads is built on scheduler, and ad_drawing on ads.
  // A new service needs a matching place in shutdown().
  std::unique_ptr<platform::HttpClient> http;
  std::unique_ptr<platform::TimerScheduler> scheduler;
  std::unique_ptr<platform::AdService> ads;
  std::unique_ptr<platform::StageAdDrawing> ad_drawing;
  std::unique_ptr<platform::SoundLibrary> sounds;
  platform::Quit quit;
  std::shared_ptr<Anasahne> root;

  // Each step accepts a pointer that is already empty, so a second call does nothing.
  void shutdown() {
    if (root) {
      // The GameRoot handed to the harness holds the root as well, so root.reset() may not destroy
      // it. The services and children are therefore let go of explicitly, while the services still
      // exist.
      root->releaseServices();
      // The scene's clips (a level with its rewarded advert) go before the services.
      root->removeChildren();
      if (root->parent()) root->parent()->removeChild(root.get());
      root.reset();
    }
    // The drawing was built on a reference to the ad service, and the ad service on one to the
    // scheduler, so they go in this order.
    ad_drawing.reset();
    ads.reset();
    scheduler.reset();
    if (http) http->shutdown();
    http.reset();
    sounds.reset();
  }
};

// Called once the root exists and before gotoScene(1), so that what the parts register is in place
// when the first scene is entered.
void install_parts(platform::Library& library, Anasahne& root) {
  register_saved_games(library, root);
  install_main_screen(library, root);
  install_music(library, root);
  install_scoreboard(library, root);
  install_level_map(library, root);
  install_level_frame(library, root);
  install_numbers(library, root);
  install_runner(library, root);
  install_stonefall(library, root);
  install_dragon(library, root);
  install_results(library, root);
  install_account(library, root);
}

}  // namespace

platform::GameRoot build_game(platform::Stage& stage, platform::Library& library,
                              const platform::LaunchOptions& options) {
  auto st = std::make_shared<GameState>();
  // Stays empty without the trace option; the tests of `trace` below then leave the services' own
  // trace hooks unset.
  std::function<void(const std::string&)> trace;
  if (options.trace) trace = [](const std::string& line) { std::cerr << "trace: " << line << '\n'; };

  platform::HttpSettings hs;
  hs.base_url = options.server_url;
  hs.secret_fields = {"sifre"};  // the password fields of the game's forms
  // Headless runs are reproducible: a request unanswered after 5 s fails.
  if (options.headless) hs.timeout_ms = 5000;
  if (trace) hs.trace = [trace](std::string line) { trace(line); };
  st->http = std::make_unique<platform::HttpClient>(stage.inbox(), hs);
  st->scheduler = std::make_unique<platform::TimerScheduler>();

  platform::AdSettings as;
  // Anything other than Fill or NoFill ends as noshow.
  as.fill = options.ads == platform::LaunchOptions::Ads::Fill     ? platform::AdFill::fill
            : options.ads == platform::LaunchOptions::Ads::NoFill ? platform::AdFill::nofill
                                                                  : platform::AdFill::noshow;
  as.consent = options.consent == platform::LaunchOptions::Consent::Required ? platform::ConsentMode::required
                                                                             : platform::ConsentMode::given;
  as.reward_amount = build_settings::reward_amount;
  if (trace) as.trace = [trace](std::string line) { trace(line); };
  st->ads = std::make_unique<platform::AdService>(stage.inbox(), *st->scheduler, as);
  st->ad_drawing = std::make_unique<platform::StageAdDrawing>(stage, *st->ads);
  // The two need each other: the drawing takes the service in its constructor, so the service can
  // only be told of the drawing afterwards.
  st->ads->set_drawing(st->ad_drawing.get());
  st->sounds = std::make_unique<platform::SoundLibrary>(
      platform::default_sound_folder(), options.headless ? platform::AudioOutput::none : platform::AudioOutput::device);

  // These pointers own nothing; they are good until GameState::shutdown() frees what they point
  // to.
  Services s;
  s.stage = &stage;
  s.library = &library;
  s.http = st->http.get();
  s.scheduler = st->scheduler.get();
  s.ads = st->ads.get();
  s.sounds = st->sounds.get();
  // Points into the GameState itself, whose address is fixed because it lives on the heap behind
  // the shared pointer.
  s.quit = &st->quit;
  s.device_id = device_id(options);
  s.test_nickname = options.game_option(kTestNicknameOption);
  s.trace = trace;
  s.open_url = [](const std::string& url) { platform::open_in_browser(url); };
  s.end_program = [] { platform::end_program(); };

  register_banner(library);

  SceneTable scenes;
  scenes.load(options.assets + "/scenes.xml");
  // The table must be loaded before this line, since it is moved into the root.
  st->root = std::make_shared<Anasahne>(s, std::move(scenes));
  // Waits until here because the art is made from the root.
  st->ad_drawing->set_art(advert_art(st->root, library));
  install_parts(library, *st->root);
  stage.top()->addChild(st->root);
  st->root->gotoScene(1);

  platform::GameRoot g;
  g.root = st->root;
  // Points inside the root, which g.root keeps alive.
  g.fields = &st->root->fields();
  // After shutdown the root is gone and the scene reads as 0. Each of these three lambdas holds a
  // share of the state.
  g.scene = [st] { return st->root ? st->root->scene() : 0; };
  g.may_quit = [st] { return st->quit.request_quit(); };
  g.shutdown = [st] { st->shutdown(); };
  return g;
}

platform::GameHooks game_hooks() {
  platform::GameHooks hooks;
  hooks.build = build_game;
  hooks.title = "Perinin Yolculuğu";
  hooks.stage_width = 800;
  hooks.stage_height = 480;
  hooks.frame_rate = build_settings::start_fps;
  // The build's settings serve as defaults here; build_game reads the values in use from the
  // LaunchOptions it is given.
  hooks.launch.server_url = build_settings::server_url;
  hooks.launch.options.push_back(
      {kTestNicknameOption, "NAME", "the hidden test nickname (empty: no test mode)", build_settings::test_nickname});
  return hooks;
}

}  // namespace shell
