/*
 * Plays an ad network in memory: load and show calls change a small state machine, and the answers
 * are posted to the inbox to run later. A full-screen advert goes from load through show to a
 * close tap, which counts only after the scheduler's countdown, and then back to idle. The service
 * holds what the parts share: the settings, the one advert showing, the show serial and the
 * player's consent. Shared alive flags keep queued events from touching a destroyed service or
 * advert.
 */
#include "platform/adverts.h"

#include <algorithm>

namespace platform {
namespace {

const char* kind_name(FullScreenKind kind) { return kind == FullScreenKind::rewarded ? "rewarded" : "interstitial"; }

}  // namespace

std::optional<AdFill> parse_ad_fill(std::string_view text) {
  if (text == "fill") return AdFill::fill;
  if (text == "nofill") return AdFill::nofill;
  if (text == "noshow") return AdFill::noshow;
  return std::nullopt;
}

std::optional<ConsentMode> parse_consent_mode(std::string_view text) {
  if (text == "required") return ConsentMode::required;
  if (text == "given") return ConsentMode::given;
  return std::nullopt;
}

// ---- service ----

AdService::AdService(Inbox& inbox, Scheduler& scheduler, AdSettings settings)
    : inbox_(inbox), scheduler_(scheduler), settings_(std::move(settings)) {}

AdService::~AdService() {
  *alive_ = false;
  if (drawing_ && showing_) drawing_->hide_advert();
}

// The closure holds its own share of the flag, so it can test it after the service is destroyed;
// the destructor sets it to false and events still queued are dropped.
void AdService::post(std::function<void()> fn) {
  inbox_.post([alive = alive_, fn = std::move(fn)] {
    if (*alive) fn();
  });
}

void AdService::trace(const std::string& line) {
  if (settings_.trace) settings_.trace("ads: " + line);
}

void AdService::record(const std::string& unit_id) {
  requests_.push_back({unit_id, config_.tag_for_under_age_of_consent});
  trace("request " + unit_id + (config_.tag_for_under_age_of_consent ? " (under age of consent)" : ""));
}

void AdService::setup(std::string_view platform) { trace("set up for " + std::string(platform) + " (stand-in)"); }

void AdService::initialise() {
  post([this] {
    initialised_ = true;
    trace("initialised");
    if (on_initialised) on_initialised();
  });
}

void AdService::create_banner_view(std::string unit_id, std::function<void(BannerView&)> delivered) {
  // Each banner is its own heap object, so the raw pointer captured below stays valid when the
  // vector grows.
  banners_.push_back(std::unique_ptr<BannerView>(new BannerView(*this, std::move(unit_id))));
  BannerView* banner = banners_.back().get();
  post([banner, delivered = std::move(delivered)] {
    if (delivered) delivered(*banner);
  });
}

std::unique_ptr<FullScreenAd> AdService::create_interstitial(std::string unit_id) {
  return std::unique_ptr<FullScreenAd>(new FullScreenAd(*this, FullScreenKind::interstitial, std::move(unit_id)));
}

std::unique_ptr<FullScreenAd> AdService::create_rewarded(std::string unit_id) {
  return std::unique_ptr<FullScreenAd>(new FullScreenAd(*this, FullScreenKind::rewarded, std::move(unit_id)));
}

void AdService::press_advert_close() {
  if (!showing_ || !close_ready_) return;  // the close button is not there yet
  FullScreenAd* ad = showing_;
  // The slot is freed before the advert hears of the close, so a show() that follows is not
  // refused and a second tap finds nothing to close.
  showing_ = nullptr;
  close_ready_ = false;
  if (drawing_) drawing_->hide_advert();
  ad->closed();
}

void AdService::press_consent_agree() {
  if (!form_.showing_) return;
  form_.showing_ = false;
  // Kept apart from the status, so a later request_update finds the agreement and doesn't ask
  // again.
  consent_agreed_ = true;
  consent_.status_ = ConsentStatus::obtained;
  if (drawing_) drawing_->hide_consent_form();
  trace("consent obtained");
  post([this] {
    if (form_.on_dismissed_) form_.on_dismissed_();
  });
}

// ---- banner ----

void BannerView::set_adaptive_width(int width) {
  width_ = std::max(width, 1);
  // Width 320 gives 20, raised to 32; 800 gives 50; 1600 gives 100, cut to 90.
  height_ = std::clamp(width_ / 16, 32, 90);  // a strip, taller on wider stages
  redraw();
}

void BannerView::set_placement(Placement placement) {
  placement_ = placement;
  redraw();
}

void BannerView::load(AdRequest) {
  service_.record(unit_id_);
  // The outcome is fixed at the call, its delivery comes later. A load without fill leaves loaded_
  // as it was, so a strip already on the stage stays.
  bool fills = service_.settings_.fill != AdFill::nofill;
  service_.post([this, fills] {
    if (fills) {
      loaded_ = true;
      redraw();
      if (on_loaded) on_loaded();
    } else if (on_error) {
      on_error({3, "No fill."});
    }
  });
}

void BannerView::show() {
  visible_ = true;
  redraw();
}

void BannerView::hide() {
  visible_ = false;
  redraw();
}

// The strip is on the stage while the banner is loaded and shown.
void BannerView::redraw() {
  bool want = loaded_ && visible_;
  AdDrawing* d = service_.drawing_;
  if (d && want) d->show_banner(placement_.x, placement_.y, width_, height_);
  // drawn_ keeps a banner that was never on the stage from sending a hide call.
  if (d && !want && drawn_) d->hide_banner();
  drawn_ = want;
}

// ---- interstitial and rewarded ----

FullScreenAd::FullScreenAd(AdService& service, FullScreenKind kind, std::string unit_id)
    : service_(service), kind_(kind), unit_id_(std::move(unit_id)) {}

FullScreenAd::~FullScreenAd() {
  *alive_ = false;
  if (service_.showing_ == this) {
    service_.showing_ = nullptr;
    service_.close_ready_ = false;
    if (service_.drawing_) service_.drawing_->hide_advert();
  }
}

void FullScreenAd::post(std::function<void()> fn) {
  // Uses the advert's own flag instead of the service's, since the advert's owner may drop it
  // while the service lives on.
  service_.inbox_.post([alive = alive_, fn = std::move(fn)] {
    if (*alive) fn();
  });
}

void FullScreenAd::load(AdRequest) {
  if (state_ == State::loading || state_ == State::showing) return;  // one load at a time
  service_.record(unit_id_);
  state_ = State::loading;
  bool fills = service_.settings_.fill != AdFill::nofill;
  post([this, fills] {
    state_ = fills ? State::loaded : State::failed;
    service_.trace(std::string(kind_name(kind_)) + (fills ? " loaded" : " failed to load"));
    if (fills && on_loaded) on_loaded();
    if (!fills && on_error) on_error({3, "No fill."});
  });
}

void FullScreenAd::show() {
  // A refusal leaves state_ alone: an advert loaded while another is showing can still be shown
  // later.
  if (state_ != State::loaded || service_.showing_) {
    post([this] {
      if (on_failed_to_show) on_failed_to_show({4, "The advert is not ready."});
    });
    return;
  }
  if (service_.settings_.fill == AdFill::noshow) {
    state_ = State::idle;  // the advert is used up all the same
    post([this] {
      service_.trace(std::string(kind_name(kind_)) + " failed to show");
      if (on_failed_to_show) on_failed_to_show({0, "The advert could not be shown."});
    });
    return;
  }
  state_ = State::showing;
  service_.showing_ = this;
  service_.close_ready_ = false;
  int serial = ++service_.show_serial_;
  if (service_.drawing_) service_.drawing_->show_advert(kind_);
  post([this] {
    service_.trace(std::string(kind_name(kind_)) + " shown");
    if (on_shown) on_shown();
  });
  AdService* svc = &service_;
  // The advert may be destroyed before the count ends, so the timer captures the service and not
  // this. If advert 1 goes and advert 2 shows within the default 3000 ms, the count of 1 arrives
  // with serial 1 while show_serial_ is 2, and is ignored.
  service_.scheduler_.call_after(service_.settings_.close_after_ms, [svc, alive = svc->alive_, serial] {
    if (!*alive || !svc->showing_ || svc->show_serial_ != serial) return;
    svc->close_ready_ = true;
    if (svc->drawing_) svc->drawing_->show_advert_close();
  });
}

void FullScreenAd::closed() {
  // A shown advert is spent: show() is refused until a new load fills.
  state_ = State::idle;
  if (kind_ == FullScreenKind::rewarded) {
    AdReward reward{"Reward", service_.settings_.reward_amount};
    post([this, reward] {
      service_.trace("reward " + reward.type + " " + std::to_string(reward.amount));
      if (on_reward) on_reward(reward);
    });
  }
  post([this] {
    service_.trace(std::string(kind_name(kind_)) + " dismissed");
    if (on_dismissed) on_dismissed();
  });
}

// ---- consent ----

void ConsentInformation::request_update(ConsentRequestParameters) {
  service_.post([this] {
    updated_ = true;
    bool needed = service_.settings_.consent == ConsentMode::required && !service_.consent_agreed_;
    status_ = needed ? ConsentStatus::required : ConsentStatus::obtained;
    if (on_update_success) on_update_success();
  });
}

void ConsentInformation::load_form(std::function<void(ConsentForm&)> on_loaded,
                                   std::function<void(const AdError&)> on_failure) {
  // Read at the call, not at delivery: load_form called straight after the first request_update,
  // before the inbox has run, reports failure even if the update is delivered first.
  bool ready = updated_;
  service_.post([this, ready, on_loaded = std::move(on_loaded), on_failure = std::move(on_failure)] {
    if (ready && on_loaded) on_loaded(service_.form_);
    if (!ready && on_failure) on_failure({1, "Consent information has not been updated."});
  });
}

void ConsentForm::show(std::function<void()> on_dismissed) {
  // A second show() while the form is up is dropped with its callback; the first callback stays
  // the one that runs.
  if (showing_) return;
  showing_ = true;
  on_dismissed_ = std::move(on_dismissed);
  if (service_.drawing_) service_.drawing_->show_consent_form();
}

}  // namespace platform
