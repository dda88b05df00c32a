// The advertising stand-in: events in order for each fill mode, consent, banner.
#include <gtest/gtest.h>

#include "platform/adverts.h"
#include "support.h"

namespace {

using platform::AdFill;
using platform::AdService;
using platform::FullScreenAd;
using platform::FullScreenKind;

// Records what would be drawn, as one log with the events.
struct Drawing : platform::AdDrawing {
  // A reference to the fixture's log, so drawing calls and advert events land in one sequence and
  // the tests can check their order against each other.
  std::vector<std::string>& log;
  explicit Drawing(std::vector<std::string>& l) : log(l) {}
  void show_advert(FullScreenKind k) override {
    log.push_back(k == FullScreenKind::rewarded ? "draw rewarded" : "draw interstitial");
  }
  void show_advert_close() override { log.push_back("draw close"); }
  void hide_advert() override { log.push_back("hide advert"); }
  void show_banner(int x, int y, int w, int h) override {
    log.push_back("draw banner " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
                  std::to_string(h));
  }
  void hide_banner() override { log.push_back("hide banner"); }
  void show_consent_form() override { log.push_back("draw consent"); }
  void hide_consent_form() override { log.push_back("hide consent"); }
};

// Gives each test a service whose time and deliveries are driven by hand: queued events arrive
// only on inbox.drain(), and delayed steps only when the clock is run. That makes the order in the
// log repeatable.
struct Ads : ::testing::Test {
  platform::Inbox inbox;
  test::ManualScheduler clock;
  std::vector<std::string> log;
  // Must be declared after log, which it refers to: members are built in this order and destroyed
  // in reverse.
  Drawing drawing{log};

  std::unique_ptr<AdService> make(AdFill fill) {
    platform::AdSettings s;
    s.fill = fill;
    // Shows up in the log as "reward Reward 2", which proves that the amount comes from the
    // settings.
    s.reward_amount = 2;
    auto ads = std::make_unique<AdService>(inbox, clock, s);
    ads->set_drawing(&drawing);
    return ads;
  }
  // Attaches logging to every event of an advert. Tests choose when to call it, since events
  // delivered before that leave no trace in the log.
  void listen(FullScreenAd& ad) {
    ad.on_loaded = [this] { log.push_back("loaded"); };
    ad.on_error = [this](const platform::AdError& e) { log.push_back("error " + std::to_string(e.code)); };
    ad.on_shown = [this] { log.push_back("shown"); };
    ad.on_failed_to_show = [this](const platform::AdError&) { log.push_back("failed to show"); };
    ad.on_dismissed = [this] { log.push_back("dismissed"); };
    ad.on_reward = [this](const platform::AdReward& r) {
      log.push_back("reward " + r.type + " " + std::to_string(r.amount));
    };
  }
  // The game's usual road: load, show once loaded, tap close once it is there.
  void play(AdService& ads, FullScreenAd& ad) {
    ad.load();
    inbox.drain();
    // With nofill the load ends in an error and the advert is never loaded, so show() is skipped
    // and the log holds only "error 3".
    if (ad.is_loaded()) ad.show();
    inbox.drain();
    ads.press_advert_close();  // too early: no close button yet
    inbox.drain();
    // Fires the delayed step that draws the close button. Only after it does a press take the
    // advert down, so "hide advert" follows "draw close" in the expected logs.
    clock.run_all();
    ads.press_advert_close();
    inbox.drain();
  }
};

// Compares the whole log, so an extra, missing or misplaced event fails. For a rewarded advert the
// reward must come after the advert is hidden and before the dismissal. With noshow nothing is
// drawn at all.
TEST_F(Ads, FullScreenEventsInOrderForEachMode) {
  using V = std::vector<std::string>;
  struct Case {
    AdFill fill;
    FullScreenKind kind;
    V events;
  } cases[] = {
      {AdFill::fill,
       FullScreenKind::interstitial,
       {"loaded", "draw interstitial", "shown", "draw close", "hide advert", "dismissed"}},
      {AdFill::fill,
       FullScreenKind::rewarded,
       {"loaded", "draw rewarded", "shown", "draw close", "hide advert", "reward Reward 2", "dismissed"}},
      {AdFill::nofill, FullScreenKind::interstitial, {"error 3"}},
      {AdFill::nofill, FullScreenKind::rewarded, {"error 3"}},
      {AdFill::noshow, FullScreenKind::interstitial, {"loaded", "failed to show"}},
      {AdFill::noshow, FullScreenKind::rewarded, {"loaded", "failed to show"}},
  };
  for (const auto& c : cases) {
    log.clear();
    auto ads = make(c.fill);
    auto ad = c.kind == FullScreenKind::rewarded ? ads->create_rewarded("r") : ads->create_interstitial("i");
    listen(*ad);
    play(*ads, *ad);
    EXPECT_EQ(log, c.events) << int(c.fill) << " " << int(c.kind);
    // One load serves one show: the advert is used up after a normal showing and also after a
    // noshow failure.
    EXPECT_FALSE(ad->is_loaded());
    EXPECT_FALSE(ads->advert_showing());
  }
}

TEST_F(Ads, ShowWithoutLoadOrOverAnotherFails) {
  auto ads = make(AdFill::fill);
  auto a = ads->create_interstitial("i");
  auto b = ads->create_rewarded("r");
  listen(*a);
  a->show();  // never loaded
  inbox.drain();
  EXPECT_EQ(log, std::vector<std::string>{"failed to show"});

  // Only a has listeners at this point, so the load of b goes unlogged.
  a->load();
  b->load();
  inbox.drain();
  a->show();
  // Drops "loaded" and "draw interstitial". The draw happens inside show() and is already logged,
  // while "shown" is still queued and so appears in the next check.
  log.clear();
  listen(*b);
  b->show();  // one full-screen advert at a time
  inbox.drain();
  EXPECT_EQ(log, (std::vector<std::string>{"shown", "failed to show"}));
  // Being refused because another advert is up does not use up the load, so b can still be shown
  // later.
  EXPECT_TRUE(b->is_loaded());
}

TEST_F(Ads, DestroyedAdvertLeavesTheStageAndSendsNothing) {
  auto ads = make(AdFill::fill);
  auto ad = ads->create_rewarded("r");
  ad->load();
  inbox.drain();
  ad->show();
  // Attached after show(), with "shown" still waiting in the inbox. Anything logged from here on
  // would be an event sent for a destroyed advert.
  listen(*ad);
  ad.reset();  // the level scene is left while the advert shows
  inbox.drain();
  // The close button's delayed step may still be pending. It must not draw for an advert that is
  // gone, so "draw close" is absent from the expected log.
  clock.run_all();
  ads->press_advert_close();
  inbox.drain();
  EXPECT_EQ(log, (std::vector<std::string>{"draw rewarded", "hide advert"}));
  EXPECT_FALSE(ads->advert_showing());
}

TEST_F(Ads, EveryRequestCarriesTheUnderAgeTag) {
  auto ads = make(AdFill::fill);
  // Read, changed and written back, so the other settings in the configuration keep their values.
  // It is set before the loads because the tag is checked on the requests they make.
  auto config = ads->request_configuration();
  config.tag_for_under_age_of_consent = true;
  ads->set_request_configuration(config);
  platform::BannerView* banner = nullptr;
  ads->create_banner_view("b", [&](platform::BannerView& v) { banner = &v; });
  auto inter = ads->create_interstitial("i");
  auto reward = ads->create_rewarded("r");
  // The banner view is handed over through the inbox, so the pointer stays null until this drain.
  inbox.drain();
  ASSERT_NE(banner, nullptr);
  banner->load();
  inter->load();
  reward->load();
  // Requests are recorded inside load(), so no drain is needed first. ASSERT guards the index 2
  // below, and the list follows the order of the load calls.
  ASSERT_EQ(ads->requests().size(), 3u);
  for (const auto& r : ads->requests()) EXPECT_TRUE(r.under_age_tag) << r.unit_id;
  EXPECT_EQ(ads->requests()[2].unit_id, "r");
}

TEST_F(Ads, InitialisedEventAndBannerStrip) {
  for (AdFill fill : {AdFill::fill, AdFill::nofill}) {
    log.clear();
    auto ads = make(fill);
    platform::BannerView* banner = nullptr;
    ads->on_initialised = [&] { log.push_back("initialised"); };
    ads->initialise();
    ads->create_banner_view("b", [&](platform::BannerView& v) { banner = &v; });
    // Neither call may run its callback directly; both wait for the drain below.
    EXPECT_TRUE(log.empty());
    inbox.drain();
    ASSERT_NE(banner, nullptr);
    banner->on_error = [&](const platform::AdError&) { log.push_back("banner error"); };
    // The width given here and the placement on the next line come back in the log as "draw banner
    // 10,10 800x50".
    banner->set_adaptive_width(800);
    banner->set_placement({10, 10});
    banner->show();  // shown before it has loaded: drawn once it has
    banner->load();
    inbox.drain();
    banner->hide();
    // A second hide must do nothing: the log has one "hide banner" when the banner was drawn, and
    // none when the load failed.
    banner->hide();
    if (fill == AdFill::fill)
      EXPECT_EQ(log, (std::vector<std::string>{"initialised", "draw banner 10,10 800x50", "hide banner"}));
    else EXPECT_EQ(log, (std::vector<std::string>{"initialised", "banner error"}));
  }
}

TEST_F(Ads, ConsentFollowsItsMode) {
  for (auto mode : {platform::ConsentMode::required, platform::ConsentMode::given}) {
    log.clear();
    platform::AdSettings s;
    s.consent = mode;
    AdService ads(inbox, clock, s);
    ads.set_drawing(&drawing);
    auto& info = ads.consent_information();
    // A form is on offer only after an update has been requested and answered, even where consent
    // is required.
    EXPECT_FALSE(info.is_form_available());
    platform::ConsentForm* form = nullptr;
    info.on_update_success = [&] {
      log.push_back("updated");
      if (info.is_form_available())
        info.load_form([&](platform::ConsentForm& f) { form = &f; },
                       [&](const platform::AdError&) { log.push_back("load failed"); });
    };
    info.request_update();
    inbox.drain();
    // The update callback asks for the form while the first drain is running, so a second drain
    // makes sure that the form is delivered too.
    inbox.drain();
    ASSERT_NE(form, nullptr);
    bool required = info.status() == platform::ConsentStatus::required;
    EXPECT_EQ(required, mode == platform::ConsentMode::required);
    // With consent already given, the form still loads but there is nothing to agree to, so the
    // rest applies to the required mode only.
    if (!required) continue;
    form->show([&] { log.push_back("form dismissed"); });
    EXPECT_TRUE(ads.consent_form_showing());
    ads.press_consent_agree();
    inbox.drain();
    EXPECT_EQ(info.status(), platform::ConsentStatus::obtained);
    info.request_update();  // a later entry: consent stays given
    inbox.drain();
    inbox.drain();
    EXPECT_EQ(info.status(), platform::ConsentStatus::obtained);
    // The second update adds only "updated": its callback loads a form again but does not show it,
    // so the player is not asked twice.
    EXPECT_EQ(log, (std::vector<std::string>{"updated", "draw consent", "hide consent", "form dismissed", "updated"}));
  }
}

TEST_F(Ads, FormBeforeUpdateFailsToLoad) {
  auto ads = make(AdFill::fill);
  bool failed = false;
  ads->consent_information().load_form([](platform::ConsentForm&) {}, [&](const platform::AdError&) { failed = true; });
  // The failure is queued like other answers, so the flag changes only here, while the local
  // variable it refers to still exists.
  inbox.drain();
  EXPECT_TRUE(failed);
}

// Names must match exactly, including case: "Fill" gives no value instead of falling back to a
// default mode.
TEST(AdModes, ParseSettings) {
  EXPECT_EQ(platform::parse_ad_fill("noshow"), AdFill::noshow);
  EXPECT_EQ(platform::parse_ad_fill("Fill"), std::nullopt);
  EXPECT_EQ(platform::parse_consent_mode("given"), platform::ConsentMode::given);
  EXPECT_EQ(platform::parse_consent_mode(""), std::nullopt);
}

}  // namespace
