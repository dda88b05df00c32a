// Sound playback: library sounds by name, played on channels that can be stopped.
//
// A SoundLibrary opens the audio device and reads NAME.wav from its folder the
// first time NAME is asked for. `play` starts one play and hands back its
// SoundChannel; plays overlap freely, each on a mixer channel of its own (more
// channels are made when every one is busy).
//
// Loop counts: `loops` is the number of plays in total, so play("x", 99) plays
// 99 times; 0 and 1 both play once.
//
// Nothing here can stop the game. If the device cannot be opened, one line on
// stderr says so and every call is a no-op. A missing or broken file is named
// once on stderr and then plays as silence. SDL_AUDIODRIVER is respected.
// A headless run of the game opens nothing at all (AudioOutput::none); tests
// of the mixer itself use SDL's "dummy" driver, which needs no audio device.
//
// Every request to play is kept in a small record (plays and last loop count
// per name), heard or not, so tests and headless runs can see what the game
// asked for.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct SoundMixer;  // the open device, loaded sounds and channel generations

// One play of a sound. A default-made channel is idle. A channel stays tied to
// its own play: once that play ends, stop() and playing() ignore whatever the
// mixer channel plays next.
class SoundChannel {
 public:
  SoundChannel() = default;

  // Stops this play; does nothing if it has already ended.
  void stop();
  bool playing() const;

 private:
  friend struct SoundMixer;
  SoundChannel(std::weak_ptr<SoundMixer> mixer, int channel, std::uint64_t generation)
      : mixer_(std::move(mixer)), channel_(channel), generation_(generation) {}

  std::weak_ptr<SoundMixer> mixer_;
  int channel_ = -1;
  std::uint64_t generation_ = 0;
};

// A sound object made from a library sound. A default-made sound is silent.
class Sound {
 public:
  Sound() = default;

  SoundChannel play(int loops = 0) const;
  const std::string& name() const { return name_; }

 private:
  friend class SoundLibrary;
  Sound(std::weak_ptr<SoundMixer> mixer, std::string name) : mixer_(std::move(mixer)), name_(std::move(name)) {}

  std::weak_ptr<SoundMixer> mixer_;
  std::string name_;
};

struct PlayRecord {
  int plays = 0;       // requests to play
  int last_loops = 0;  // the loop count of the latest one, as asked
};

enum class AudioOutput {
  device,    // the system's audio (or whatever SDL_AUDIODRIVER names)
  headless,  // SDL's "dummy" driver unless SDL_AUDIODRIVER names another
  none,      // no device, no mixer and no audio thread: every play is recorded and silent
};

// The folder the build writes the game's sounds to.
std::string default_sound_folder();

class SoundLibrary {
 public:
  explicit SoundLibrary(std::string folder = default_sound_folder(), AudioOutput output = AudioOutput::device);
  ~SoundLibrary();
  SoundLibrary(const SoundLibrary&) = delete;
  SoundLibrary& operator=(const SoundLibrary&) = delete;

  // True while the audio device is open; false means every play is silent.
  bool active() const;

  // The library sound `name`, read now if it was not yet.
  Sound sound(std::string_view name);
  SoundChannel play(std::string_view name, int loops = 0);

  // What the game asked to play so far.
  PlayRecord played(std::string_view name) const;
  const std::map<std::string, PlayRecord, std::less<>>& record() const;

  // Mixer channels in use by the device (grows when plays pile up).
  int channel_count() const;

 private:
  std::shared_ptr<SoundMixer> mixer_;
};

}  // namespace platform
