// The advert stand-in as it stands on the stage.
#include <gtest/gtest.h>

#include "platform/advert_stage.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/timer_scheduler.h"
#include "support.h"

namespace {

using platform::Stage;

// Plays the advert service and its drawing on an 800 by 480 stage and judges them by the names of
// display objects and by the callbacks that ran. A test makes the service on the stage's inbox,
// attaches a StageAdDrawing, starts a request and then advances the stage so that answers arrive
// and time passes. Taps are a pointer down and up at the centre of the object's bounds, so an
// object needs a real size to be hit. Later tests swap in game art and check that the same names
// and buttons still work.
void tap(Stage& stage, const platform::DisplayPtr& obj) {
  ASSERT_TRUE(obj);
  platform::Point c = obj->stageBounds().centre();
  stage.pointerDown(1, c.x, c.y);
  stage.pointerUp(1, c.x, c.y);
}

// The last child is drawn last and so lies on top. An empty stage gives an empty name.
std::string top_name(Stage& stage) {
  auto& top = stage.top();
  return top->numChildren() ? top->getChildAt(top->numChildren() - 1)->name : "";
}

struct OnStage : ::testing::Test {
  Stage stage{800, 480};
  platform::TimerScheduler clock;
  std::vector<std::string> events;

  // The service's banner view, delivered, loaded and shown at (10, 10).
  platform::BannerView* shown_banner(platform::AdService& service) {
    platform::BannerView* banner = nullptr;
    service.create_banner_view("b", [&](platform::BannerView& b) { banner = &b; });
    stage.advanceBy(10);
    // The view is handed over while the stage advances. If that did not happen the result is null,
    // which callers must check before use.
    if (!banner) return nullptr;
    // Width and placement are set before load and show, so the banner first appears at its final
    // size and place.
    banner->set_adaptive_width(800);
    banner->set_placement({10, 10});
    banner->load();
    banner->show();
    stage.advanceBy(10);
    return banner;
  }

  // The service works with the fixture's stage inbox and clock. Tests keep it in a local variable,
  // so it is destroyed before both.
  std::unique_ptr<platform::AdService> ads(platform::AdFill fill = platform::AdFill::fill) {
    platform::AdSettings s;
    s.fill = fill;
    s.close_after_ms = 3000;
    return std::make_unique<platform::AdService>(stage.inbox(), clock, s);
  }
};

TEST_F(OnStage, RewardedAdvertIsTopmostAndClosesAfterTheCount) {
  auto service = ads();
  // Declared after the service it draws for, so it is destroyed first.
  platform::StageAdDrawing drawing(stage, *service);
  auto game_clip = platform::make<platform::Sprite>();
  game_clip->name = "scene";
  // With a game clip already on the stage, being topmost is a real test of the advert's place.
  stage.top()->addChild(game_clip);

  auto ad = service->create_rewarded("r");
  ad->on_shown = [&] { events.push_back("shown"); };
  ad->on_reward = [&](const platform::AdReward& r) { events.push_back(r.type + " " + std::to_string(r.amount)); };
  ad->on_dismissed = [&] { events.push_back("dismissed"); };
  // Showing from the loaded callback lets a single advance of the stage carry the advert from load
  // to screen.
  ad->on_loaded = [&] { ad->show(); };
  ad->load();
  stage.advanceBy(10);
  EXPECT_EQ(top_name(stage), "advert");
  // The close button must not exist before the count of 3000 ms has run out.
  EXPECT_FALSE(stage.top()->find("advert.close"));

  // A scene change puts a clip above it: the advert comes back on top.
  stage.top()->addChild(platform::make<platform::Sprite>());
  stage.advanceBy(1000);
  EXPECT_EQ(top_name(stage), "advert");
  tap(stage, stage.top()->find("advert"));  // taps on the advert itself do nothing
  EXPECT_TRUE(service->advert_showing());

  // 10, 1000 and 2100 ms make 3110, just past the 3000 ms count, so the close button is there now.
  stage.advanceBy(2100);
  tap(stage, stage.top()->find("advert.close"));
  stage.advanceBy(10);
  EXPECT_FALSE(stage.top()->find("advert"));
  // The reward comes before the dismissal, so a game can grant it before it takes the screen back.
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "Reward 1", "dismissed"}));
}

TEST_F(OnStage, ConsentFormAndBanner) {
  auto service = ads();
  platform::StageAdDrawing drawing(stage, *service);
  auto& info = service->consent_information();
  bool dismissed = false;
  // Each step starts the next from its callback: update, load, show. The handler has to be set
  // before the update is requested.
  info.on_update_success = [&] {
    info.load_form([&](platform::ConsentForm& f) { f.show([&] { dismissed = true; }); }, {});
  };
  info.request_update();
  // The helper advances the stage twice, which also brings the pending consent form onto the
  // stage.
  platform::BannerView* banner = shown_banner(*service);
  ASSERT_NE(banner, nullptr);
  // The form lies above the banner, so the banner cannot cover its buttons.
  EXPECT_EQ(top_name(stage), "consentform");
  auto strip = stage.top()->find("adbanner");
  ASSERT_TRUE(strip);
  // The position comes from set_placement and the width from set_adaptive_width.
  EXPECT_EQ(strip->x, 10);
  EXPECT_EQ(strip->stageBounds().w, 800);

  tap(stage, stage.top()->find("consentform.agree"));
  stage.advanceBy(10);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(info.status(), platform::ConsentStatus::obtained);
  EXPECT_FALSE(stage.top()->find("consentform"));
  banner->hide();
  // Hiding removes the strip at once, without another advance of the stage.
  EXPECT_FALSE(stage.top()->find("adbanner"));
}

// A piece of game art: a sprite as large as asked, marked by its own child.
platform::DisplayPtr game_piece(const std::string& mark, double w, double h) {
  auto p = platform::make<platform::Sprite>();
  auto g = std::make_shared<platform::Graphics>();
  // The filled box gives the sprite its bounds. Without it there would be no area whose centre a
  // tap could hit.
  platform::Shape r;
  r.box = platform::Rect::of(0, 0, w, h);
  r.fill = platform::Paint::solid(platform::Color::rgb(0x4a2180));
  g->shapes.push_back(r);
  p->art = g;
  // The mark goes on a child because the outer piece may get its name from the drawing: the close
  // art is later found as advert.close.game_close.
  auto m = platform::make<platform::Sprite>();
  m->name = mark;
  p->addChild(m);
  return p;
}

TEST_F(OnStage, GameArtDressesEveryPieceAndItsButtonsWork) {
  auto service = ads();
  platform::StageAdDrawing drawing(stage, *service);
  std::vector<std::string> made;
  platform::AdArt art;
  art.advert = [&](platform::FullScreenKind kind) {
    made.push_back(kind == platform::FullScreenKind::rewarded ? "rewarded" : "interstitial");
    return game_piece("game_page", 800, 480);
  };
  art.close = [] {
    auto c = game_piece("game_close", 130, 44);
    // Placed by the art itself. The check on x further down shows that the drawing keeps this
    // position.
    c->x = 654;
    c->y = 16;
    return c;
  };
  art.banner = [&](int w, int h) {
    made.push_back("banner " + std::to_string(w) + "x" + std::to_string(h));
    return game_piece("game_strip", w, h);
  };
  art.consent_form = [] {
    auto form = game_piece("game_form", 800, 480);
    auto agree = game_piece("game_agree", 180, 48);
    // The drawing finds the consent button by this name. Without it the whole form is passed over,
    // as the next test shows.
    agree->name = "agree";
    agree->x = 310;
    agree->y = 296;
    form->addChild(agree);
    return form;
  };
  drawing.set_art(art);

  auto ad = service->create_rewarded("r");
  bool dismissed = false;
  ad->on_dismissed = [&] { dismissed = true; };
  ad->on_loaded = [&] { ad->show(); };
  ad->load();
  // One advance covers loading, showing and the 3000 ms count, so the close button is already up.
  stage.advanceBy(3100);
  EXPECT_TRUE(stage.top()->find("advert.game_page"));
  // Asserted and not merely expected, since the next line follows the pointer to the button.
  ASSERT_TRUE(stage.top()->find("advert.close.game_close"));
  EXPECT_EQ(stage.top()->find("advert.close")->x, 654);
  tap(stage, stage.top()->find("advert.close"));
  stage.advanceBy(10);
  EXPECT_TRUE(dismissed);

  auto& info = service->consent_information();
  info.on_update_success = [&] { info.load_form([](platform::ConsentForm& f) { f.show(); }, {}); };
  info.request_update();
  ASSERT_NE(shown_banner(*service), nullptr);
  // The strip art keeps its empty name, so the path reaches it by position.
  EXPECT_TRUE(stage.top()->find("adbanner.#0.game_strip"));
  ASSERT_TRUE(stage.top()->find("consentform.game_form"));
  tap(stage, stage.top()->find("consentform.agree"));
  stage.advanceBy(10);
  EXPECT_EQ(info.status(), platform::ConsentStatus::obtained);
  // Each art callback ran once, though the stage advanced several times. The banner was asked for
  // at the adaptive width of 800 and a height of 50.
  EXPECT_EQ(made, (std::vector<std::string>{"rewarded", "banner 800x50"}));
}

TEST_F(OnStage, ConsentArtWithoutItsButtonFallsBackToThePlainForm) {
  auto service = ads();
  platform::StageAdDrawing drawing(stage, *service);
  platform::AdArt art;
  art.consent_form = [] { return game_piece("game_form", 800, 480); };
  drawing.set_art(art);
  auto& info = service->consent_information();
  info.on_update_success = [&] { info.load_form([](platform::ConsentForm& f) { f.show(); }, {}); };
  // Capture starts before the request, because the complaint is written while the stage advances
  // and the form is drawn.
  testing::internal::CaptureStderr();
  info.request_update();
  stage.advanceBy(10);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no button 'agree'"), std::string::npos) << err;
  // The game's form is dropped entirely, and the plain form with its own agree button takes its
  // place, so the player can still answer.
  EXPECT_FALSE(stage.top()->find("consentform.game_form"));
  tap(stage, stage.top()->find("consentform.agree"));
  stage.advanceBy(10);
  EXPECT_EQ(info.status(), platform::ConsentStatus::obtained);
}

}  // namespace
