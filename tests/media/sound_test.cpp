// The sound service on SDL's dummy driver, and the sounds the build makes.
#include "platform/sound.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/synth/tune.h"

namespace {

using platform::AudioOutput;
using platform::SoundChannel;
using platform::SoundLibrary;

// Long enough to still be playing at the end of any test.
constexpr const char* kLong = "fonmuzigi";

// The game's sounds on the dummy driver, also when SDL_AUDIODRIVER is not set.
struct Headless : SoundLibrary {
  Headless() : SoundLibrary(platform::default_sound_folder(), AudioOutput::headless) {}
};

TEST(SoundChannels, PlaysOfOneSoundOverlap) {
  Headless lib;
  ASSERT_TRUE(lib.active());
  const int first = lib.channel_count();
  std::vector<SoundChannel> plays;
  // Three requests beyond the starting channel count make sure that the pool runs out. The sound
  // has to outlast the loop: if an early play ended, its channel could be used again and the count
  // need not grow.
  for (int i = 0; i < first + 3; ++i) plays.push_back(lib.play(kLong));
  for (const auto& p : plays) EXPECT_TRUE(p.playing());
  EXPECT_GT(lib.channel_count(), first);  // more channels were made when all were busy
}

TEST(SoundChannels, StopEndsOnlyItsOwnPlay) {
  Headless lib;
  SoundChannel a = lib.play(kLong);
  SoundChannel b = lib.play(kLong);
  a.stop();
  EXPECT_FALSE(a.playing());
  EXPECT_TRUE(b.playing());

  // The ended play's mixer channel goes to the next play; the old channel must not touch it.
  SoundChannel c = lib.play(kLong);
  a.stop();
  EXPECT_TRUE(c.playing());
  // playing() has to make the same distinction as stop(): asked of a, it must not report c's play
  // as its own.
  EXPECT_FALSE(a.playing());
  EXPECT_TRUE(b.playing());
}

TEST(SoundChannels, IdleChannelsDoNothing) {
  SoundChannel idle;
  idle.stop();
  EXPECT_FALSE(idle.playing());

  // Declared outside the block so that it outlives the library, which is destroyed at the closing
  // brace while the sound is still playing.
  SoundChannel orphan;
  {
    Headless lib;
    orphan = lib.play(kLong);
    EXPECT_TRUE(orphan.playing());
  }
  orphan.stop();  // its library is gone
  EXPECT_FALSE(orphan.playing());
}

TEST(SoundRecord, CountsEveryRequestWithItsLoops) {
  Headless lib;
  lib.play(kLong, 99);
  lib.sound(kLong).play(0);
  lib.play("nosuchsound", 3);
  EXPECT_EQ(lib.played(kLong).plays, 2);
  EXPECT_EQ(lib.played(kLong).last_loops, 0);
  EXPECT_EQ(lib.played("nosuchsound").plays, 1);
  EXPECT_EQ(lib.played("nosuchsound").last_loops, 3);
  // Asking about a sound that was never requested answers zero and must not add an entry, as the
  // record size of 2 below confirms.
  EXPECT_EQ(lib.played("likeses").plays, 0);
  EXPECT_EQ(lib.record().size(), 2u);
}

// A folder of bad sound files, removed afterwards.
struct BadFolder {
  // The process id keeps test runs going on at the same time out of each other's folder.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fairy-sound-test-" + std::to_string(::getpid()));
  BadFolder() {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "garbage.wav") << "this is not a sound";
    // Opening the stream for writing already creates the file, which is left with zero bytes.
    std::ofstream(dir / "empty.wav");
    std::ofstream(dir / "cut.wav") << "RIFF\x24\x10\x00\x00WAVEfmt ";  // stops inside the header
  }
  ~BadFolder() { std::filesystem::remove_all(dir); }
};

TEST(SoundFiles, BadFileIsNamedOnceAndPlaysSilent) {
  BadFolder bad;
  SoundLibrary lib(bad.dir.string(), AudioOutput::headless);
  ASSERT_TRUE(lib.active());
  for (const char* name : {"missing", "garbage", "empty", "cut"}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    SoundChannel first = lib.play(name);
    SoundChannel again = lib.sound(name).play(2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string(name) + ".wav"), std::string::npos) << err;
    // The capture spans both requests, so a single newline means that the second one, made through
    // sound(), reported nothing more.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(first.playing());
    EXPECT_FALSE(again.playing());
    EXPECT_EQ(lib.played(name).plays, 2);
  }
}

TEST(SoundDevice, WithoutTheDeviceEveryCallIsANoOp) {
  struct Case {
    const char* what;
    bool device_held;    // another library holds the device already
    const char* driver;  // SDL_AUDIODRIVER for this case, or nullptr to keep it
  };
  const Case cases[] = {{"unknown driver", false, "nosuchdriver"}, {"device held", true, nullptr}};
  const char* env = std::getenv("SDL_AUDIODRIVER");
  // Copied because a later setenv may change or invalidate the text that getenv returned; after
  // that, env is only tested for null.
  const std::string kept = env ? env : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built before the capture starts, so that its own messages are not counted, and released at
    // the end of each pass.
    std::optional<Headless> holder;
    if (c.device_held) holder.emplace();
    if (c.driver) setenv("SDL_AUDIODRIVER", c.driver, 1);
    testing::internal::CaptureStderr();
    Headless lib;
    const std::string err = testing::internal::GetCapturedStderr();
    // Put back before the checks, so the next case and later tests see the former environment. A
    // variable that was not set is removed, not left empty.
    if (env) setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");

    EXPECT_FALSE(lib.active());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    SoundChannel ch = lib.play(kLong, 99);
    EXPECT_FALSE(ch.playing());
    ch.stop();
    // The record counts requests, not audible plays, so it works without a device too.
    EXPECT_EQ(lib.played(kLong).plays, 1);
  }
}

// ---- The sounds the build makes ------------------------------------------------------

struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<Sint16> samples;  // interleaved
  // Needs a non-zero channel count, so callers check the format first. 88200 samples in 2 channels
  // are 44100 frames, one second at 44100 Hz.
  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// Gives nullopt when SDL cannot load the file. A file that loads in another sample format comes
// back as an empty Pcm with rate 0, which the callers' rate check rejects.
std::optional<Pcm> load_pcm(const std::string& path) {
  SDL_AudioSpec fmt;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &fmt, &buf, &len)) return std::nullopt;
  Pcm pcm;
  if (fmt.format == AUDIO_S16LSB) {
    pcm.rate = fmt.freq;
    pcm.channels = fmt.channels;
    // len counts bytes, two to a sample. An odd last byte is dropped: 7 bytes give 3 samples, and
    // the copy below takes 6.
    pcm.samples.resize(len / 2);
    std::memcpy(pcm.samples.data(), buf, pcm.samples.size() * 2);
  }
  SDL_FreeWAV(buf);
  return pcm;
}

std::vector<std::string> game_sound_names() {
  std::vector<std::string> names;
  std::ifstream f(FAIRY_SOUND_LIST);
  std::string line;
  while (std::getline(f, line)) {
    // Without a '#', find gives npos and substr keeps the whole line. Blank and comment-only lines
    // hold no word and add no name.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string name;
    if (words >> name) names.push_back(name);
  }
  return names;
}

std::string made(const std::string& name) { return platform::default_sound_folder() + "/" + name + ".wav"; }

TEST(MadeSounds, EveryNamedSoundIsMadeAndHeard) {
  // Sounds the game repeats on a clock must end before the next one starts.
  const std::map<std::string, double> longest = {{"sayacses", 0.05}, {"ejdergirisses", 1.0}};
  const auto names = game_sound_names();
  // An unreadable list yields no names, and the loop below would then pass without checking
  // anything.
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto pcm = load_pcm(made(name));
    ASSERT_TRUE(pcm) << SDL_GetError();
    ASSERT_EQ(pcm->rate, 44100);  // also 0 when the file is not 16-bit PCM
    ASSERT_TRUE(pcm->channels == 1 || pcm->channels == 2);
    ASSERT_GT(pcm->frames(), 0u);
    int peak = 0;
    double sum = 0.0;
    for (Sint16 s : pcm->samples) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      sum += s;
    }
    // In whole numbers the peak must lie from 6554 to 31128, as the two limits come to 6553 and
    // 31129.
    EXPECT_GT(peak, 32768 / 5) << "too quiet";
    EXPECT_LT(peak, 32768 * 95 / 100) << "clipped";
    // The mean sample must stay within about 164 steps of zero.
    EXPECT_LT(std::fabs(sum / static_cast<double>(pcm->samples.size())), 32768 * 0.005) << "DC offset";
    if (const auto it = longest.find(name); it != longest.end()) {
      // At 44100 Hz, 0.05 s is 2205 frames, so sayacses has to be shorter than that.
      EXPECT_LT(static_cast<double>(pcm->frames()) / pcm->rate, it->second);
    }
  }
}

TEST(MadeSounds, TheTuneLoopsWithoutASeam) {
  using namespace synth::tune;
  const auto pcm = load_pcm(made("fonmuzigi"));
  ASSERT_TRUE(pcm && pcm->rate == 44100);
  // Checked apart from the bar count, because the whole-number division below would hide a partial
  // bar at the end.
  EXPECT_EQ(pcm->frames() % kBarFrames, 0u);
  EXPECT_EQ(pcm->frames() / kBarFrames, static_cast<std::size_t>(kBars));
  const std::size_t last = pcm->frames() - 1;
  for (int c = 0; c < pcm->channels; ++c) {
    const int first_sample = pcm->samples[static_cast<std::size_t>(c)];
    // Samples are interleaved: in a stereo file of 1000 frames, channel 1 ends at index 999 * 2 +
    // 1 = 1999.
    const int last_sample = pcm->samples[last * static_cast<std::size_t>(pcm->channels) + static_cast<std::size_t>(c)];
    // On repeat the last frame is followed by the first, so a large step between them would be
    // heard as a click. 100 steps are about 0.3% of full scale.
    EXPECT_LE(std::abs(last_sample - first_sample), 100) << "channel " << c;
  }
}

}  // namespace
