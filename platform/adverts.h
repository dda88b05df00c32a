// The mobile advertising service, a stand-in of our own: it serves house adverts
// and never goes to a network. It keeps the real service's shape (set-up,
// request configuration, initialise, a banner view, interstitial and rewarded
// adverts with their events, consent information and a consent form) so the
// game code is written against calls it would make anyway.
//
// How it behaves is chosen by AdSettings: `fill` fills and shows, `nofill`
// never fills, `noshow` fills and then fails to show; consent is `required`
// until the player agrees on the form, or `given` from the start.
//
// Every event reaches the game through the inbox, never from inside the call
// that caused it. The drawing over the stage sits behind AdDrawing; a tap on
// the drawn close or agree button comes back as press_advert_close() or
// press_consent_agree(). The service must outlive every advert it made.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/inbox.h"
#include "platform/scheduler.h"

namespace platform {

enum class AdFill { fill, nofill, noshow };
enum class ConsentMode { required, given };
std::optional<AdFill> parse_ad_fill(std::string_view text);            // "fill", "nofill", "noshow"
std::optional<ConsentMode> parse_consent_mode(std::string_view text);  // "required", "given"

struct AdSettings {
  AdFill fill = AdFill::fill;
  ConsentMode consent = ConsentMode::required;
  int close_after_ms = 3000;  // the full-screen advert's close button appears after this count
  int reward_amount = 1;      // what the stand-in rewarded advert grants
  std::function<void(std::string)> trace;
};

struct RequestConfiguration {
  bool tag_for_under_age_of_consent = false;
};
struct AdRequest {};  // a plain request: the service adds its request configuration
struct AdError {
  int code = 0;
  std::string message;
};
struct AdReward {
  std::string type;
  int amount = 0;
};

// Every advert request as the service received it.
struct RecordedAdRequest {
  std::string unit_id;
  bool under_age_tag = false;
};

enum class FullScreenKind { interstitial, rewarded };

// What the stand-in draws over the stage.
class AdDrawing {
 public:
  virtual ~AdDrawing() = default;
  virtual void show_advert(FullScreenKind kind) = 0;  // full-screen house advert, topmost
  virtual void show_advert_close() = 0;               // its close button, once the count is over
  virtual void hide_advert() = 0;
  virtual void show_banner(int x, int y, int width, int height) = 0;
  virtual void hide_banner() = 0;
  virtual void show_consent_form() = 0;
  virtual void hide_consent_form() = 0;
};

class AdService;

class BannerView {
 public:
  // Aligned left and top: x and y of the banner's top left corner on the stage.
  struct Placement {
    int x = 0;
    int y = 0;
  };

  std::function<void()> on_loaded;
  std::function<void(const AdError&)> on_error;

  // Adaptive size: the banner spans `width`, its height follows from it.
  void set_adaptive_width(int width);
  void set_placement(Placement placement);
  void load(AdRequest request = {});
  void show();
  void hide();

  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& unit_id() const { return unit_id_; }

 private:
  friend class AdService;
  BannerView(AdService& service, std::string unit_id) : service_(service), unit_id_(std::move(unit_id)) {}
  void redraw();

  AdService& service_;
  std::string unit_id_;
  Placement placement_;
  int width_ = 320;
  int height_ = 50;
  bool loaded_ = false;
  bool visible_ = false;
  bool drawn_ = false;
};

// An interstitial or a rewarded video.
class FullScreenAd {
 public:
  enum class State { idle, loading, loaded, failed, showing };

  ~FullScreenAd();  // a showing advert is taken off the stage; no event comes afterwards
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  std::function<void()> on_loaded;
  std::function<void(const AdError&)> on_error;
  std::function<void()> on_shown;
  std::function<void(const AdError&)> on_failed_to_show;
  std::function<void()> on_dismissed;
  std::function<void(const AdReward&)> on_reward;  // rewarded only, before on_dismissed

  void load(AdRequest request = {});
  bool is_loaded() const { return state_ == State::loaded; }
  void show();

  State state() const { return state_; }
  FullScreenKind kind() const { return kind_; }

 private:
  friend class AdService;
  FullScreenAd(AdService& service, FullScreenKind kind, std::string unit_id);
  void post(std::function<void()> fn);
  void closed();

  AdService& service_;
  FullScreenKind kind_;
  std::string unit_id_;
  State state_ = State::idle;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

enum class ConsentStatus { unknown, required, not_required, obtained };
struct ConsentRequestParameters {};

class ConsentForm {
 public:
  // Shows the form over the stage; on_dismissed comes once the player agreed.
  void show(std::function<void()> on_dismissed = {});

 private:
  friend class AdService;
  explicit ConsentForm(AdService& service) : service_(service) {}
  AdService& service_;
  std::function<void()> on_dismissed_;
  bool showing_ = false;
};

class ConsentInformation {
 public:
  std::function<void()> on_update_success;
  std::function<void(const AdError&)> on_update_failure;

  void request_update(ConsentRequestParameters params = {});
  bool is_form_available() const { return updated_; }
  ConsentStatus status() const { return status_; }
  void load_form(std::function<void(ConsentForm&)> on_loaded, std::function<void(const AdError&)> on_failure);

 private:
  friend class AdService;
  explicit ConsentInformation(AdService& service) : service_(service) {}
  AdService& service_;
  bool updated_ = false;
  ConsentStatus status_ = ConsentStatus::unknown;
};

class AdService {
 public:
  AdService(Inbox& inbox, Scheduler& scheduler, AdSettings settings = {});
  ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  void set_drawing(AdDrawing* drawing) { drawing_ = drawing; }

  void setup(std::string_view platform);
  RequestConfiguration request_configuration() const { return config_; }
  void set_request_configuration(RequestConfiguration config) { config_ = config; }

  std::function<void()> on_initialised;
  void initialise();
  bool initialised() const { return initialised_; }

  // The banner view comes later, through `delivered`; the service owns it.
  void create_banner_view(std::string unit_id, std::function<void(BannerView&)> delivered);
  std::unique_ptr<FullScreenAd> create_interstitial(std::string unit_id);
  std::unique_ptr<FullScreenAd> create_rewarded(std::string unit_id);
  ConsentInformation& consent_information() { return consent_; }

  // Taps on the drawn buttons (`advert.close`, `consentform.agree`).
  void press_advert_close();
  void press_consent_agree();

  bool advert_showing() const { return showing_ != nullptr; }
  bool advert_closable() const { return showing_ != nullptr && close_ready_; }
  bool consent_form_showing() const { return form_.showing_; }
  const std::vector<RecordedAdRequest>& requests() const { return requests_; }
  const AdSettings& settings() const { return settings_; }

 private:
  friend class BannerView;
  friend class FullScreenAd;
  friend class ConsentForm;
  friend class ConsentInformation;

  void record(const std::string& unit_id);
  void post(std::function<void()> fn);  // guarded against the service going away
  void trace(const std::string& line);

  Inbox& inbox_;
  Scheduler& scheduler_;
  AdSettings settings_;
  AdDrawing* drawing_ = nullptr;
  RequestConfiguration config_;
  bool initialised_ = false;
  std::vector<RecordedAdRequest> requests_;
  std::vector<std::unique_ptr<BannerView>> banners_;
  ConsentInformation consent_{*this};
  ConsentForm form_{*this};
  FullScreenAd* showing_ = nullptr;  // at most one full-screen advert at a time
  bool close_ready_ = false;
  int show_serial_ = 0;  // tells a stale close count from the current one
  bool consent_agreed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
