// The advert stand-in as it stands on the stage.
#include <gtest/gtest.h>

#include "platform/advert_stage.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/timer_scheduler.h"
#include "support.h"

namespace {

using platform::Stage;

void tap(Stage& stage, const platform::DisplayPtr& obj) {
  ASSERT_TRUE(obj);
  platform::Point c = obj->stageBounds().centre();
  stage.pointerDown(1, c.x, c.y);
  stage.pointerUp(1, c.x, c.y);
}

std::string top_name(Stage& stage) {
  auto& top = stage.top();
  return top->numChildren() ? top->getChildAt(top->numChildren() - 1)->name : "";
}

struct OnStage : ::testing::Test {
  Stage stage{800, 480};
  platform::TimerScheduler clock;
  std::vector<std::string> events;

  std::unique_ptr<platform::AdService> ads(platform::AdFill fill = platform::AdFill::fill) {
    platform::AdSettings s;
    s.fill = fill;
    s.close_after_ms = 3000;
    return std::make_unique<platform::AdService>(stage.inbox(), clock, s);
  }
};

TEST_F(OnStage, RewardedAdvertIsTopmostAndClosesAfterTheCount) {
  auto service = ads();
  platform::StageAdDrawing drawing(stage, *service);
  auto game_clip = platform::make<platform::Sprite>();
  game_clip->name = "scene";
  stage.top()->addChild(game_clip);

  auto ad = service->create_rewarded("r");
  ad->on_shown = [&] { events.push_back("shown"); };
  ad->on_reward = [&](const platform::AdReward& r) { events.push_back(r.type + " " + std::to_string(r.amount)); };
  ad->on_dismissed = [&] { events.push_back("dismissed"); };
  ad->on_loaded = [&] { ad->show(); };
  ad->load();
  stage.advanceBy(10);
  EXPECT_EQ(top_name(stage), "advert");
  EXPECT_FALSE(stage.top()->find("advert.close"));

  // A scene change puts a clip above it: the advert comes back on top.
  stage.top()->addChild(platform::make<platform::Sprite>());
  stage.advanceBy(1000);
  EXPECT_EQ(top_name(stage), "advert");
  tap(stage, stage.top()->find("advert"));  // taps on the advert itself do nothing
  EXPECT_TRUE(service->advert_showing());

  stage.advanceBy(2100);
  tap(stage, stage.top()->find("advert.close"));
  stage.advanceBy(10);
  EXPECT_FALSE(stage.top()->find("advert"));
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "Reward 1", "dismissed"}));
}

TEST_F(OnStage, ConsentFormAndBanner) {
  auto service = ads();
  platform::StageAdDrawing drawing(stage, *service);
  auto& info = service->consent_information();
  bool dismissed = false;
  info.on_update_success = [&] {
    info.load_form([&](platform::ConsentForm& f) { f.show([&] { dismissed = true; }); }, {});
  };
  info.request_update();
  platform::BannerView* banner = nullptr;
  service->create_banner_view("b", [&](platform::BannerView& b) { banner = &b; });
  stage.advanceBy(10);
  ASSERT_NE(banner, nullptr);
  banner->set_adaptive_width(800);
  banner->set_placement({10, 10});
  banner->load();
  banner->show();
  stage.advanceBy(10);
  EXPECT_EQ(top_name(stage), "consentform");
  auto strip = stage.top()->find("adbanner");
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->x, 10);
  EXPECT_EQ(strip->stageBounds().w, 800);

  tap(stage, stage.top()->find("consentform.agree"));
  stage.advanceBy(10);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(info.status(), platform::ConsentStatus::obtained);
  EXPECT_FALSE(stage.top()->find("consentform"));
  banner->hide();
  EXPECT_FALSE(stage.top()->find("adbanner"));
}

}  // namespace
