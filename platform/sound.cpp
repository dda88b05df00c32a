/*
 * Plays WAV files through SDL_mixer. One SoundMixer owns the device, the loaded chunks and a
 * generation number per mixer channel; the library shares ownership of it, while sounds and
 * channels hold weak pointers and so fall idle once it is gone. A play is recorded first, then
 * finds its chunk and a free channel, stamps the channel with a new generation and hands both
 * numbers back; stopping or querying compares that stamp before touching the mixer.
 */
#include "platform/sound.h"

#include <cstdio>
#include <vector>

#include "platform/sdl_library.h"

namespace platform {

namespace {

constexpr int kRate = 44100;
constexpr int kFirstChannels = 16;

// SDL_mixer drives one device per process; a second library stays silent.
bool g_device_taken = false;

}  // namespace

struct SoundMixer : std::enable_shared_from_this<SoundMixer> {
  std::string folder;
  bool open = false;
  std::map<std::string, Mix_Chunk*, std::less<>> chunks;  // nullptr: missing or broken, plays silent
  // The play each mixer channel was last given; a SoundChannel whose generation
  // differs belongs to an earlier play and must leave the channel alone.
  std::vector<std::uint64_t> generations;
  // Incremented before use, so stamps start at 1 and a channel still at 0 has never been played
  // on.
  std::uint64_t next_generation = 0;
  std::map<std::string, PlayRecord, std::less<>> record;

  explicit SoundMixer(std::string dir, AudioOutput output) : folder(std::move(dir)) {
    if (output == AudioOutput::none) return;
    if (g_device_taken) {
      std::fprintf(stderr,
                   "sound: the audio device is already in use by another sound library; this one stays silent\n");
      return;
    }
    // sdl() and mix() dereference their tables unchecked, so the calls below depend on this test.
    if (!load_mixer()) {
      std::fprintf(stderr, "sound: no audio (the SDL libraries cannot be loaded); the game goes on without sound\n");
      return;
    }
    // A hint, not an override: SDL_AUDIODRIVER in the environment still wins.
    if (output == AudioOutput::headless) sdl().SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const int status = sdl().SDL_InitSubSystem(SDL_INIT_AUDIO);
    // Reset before the status check, so the dummy driver is not left as a hint after a failure
    // either.
    sdl().SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (status != 0) {
      std::fprintf(stderr, "sound: no audio (%s); the game goes on without sound\n", sdl().SDL_GetError());
      return;
    }
    if (mix().Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      std::fprintf(stderr, "sound: cannot open the audio device (%s); the game goes on without sound\n",
                   sdl().SDL_GetError());
      // Balances the SDL_InitSubSystem above; open stays false, so the destructor will not.
      sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    // Sized by what the mixer really allocated, since free_channel and owns take this size as the
    // channel count.
    generations.assign(static_cast<std::size_t>(mix().Mix_AllocateChannels(kFirstChannels)), 0);
    open = true;
    g_device_taken = true;
  }

  ~SoundMixer() {
    if (!open) return;
    // Channels stop before their chunks are freed, and the chunks go while the mixer is still
    // open.
    mix().Mix_HaltChannel(-1);
    for (auto& loaded : chunks)
      if (loaded.second) mix().Mix_FreeChunk(loaded.second);
    mix().Mix_CloseAudio();
    sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device_taken = false;
  }

  Mix_Chunk* chunk(std::string_view name) {
    if (!open) return nullptr;
    // A cached nullptr counts as found, so a file that failed is neither read nor reported again.
    if (auto it = chunks.find(name); it != chunks.end()) return it->second;
    const std::string path = folder + "/" + std::string(name) + ".wav";
    Mix_Chunk* c = mix().Mix_LoadWAV(path.c_str());
    if (!c) std::fprintf(stderr, "sound: cannot load %s (%s); it plays as silence\n", path.c_str(), sdl().SDL_GetError());
    chunks.emplace(std::string(name), c);
    return c;
  }

  int free_channel() {
    const int n = static_cast<int>(generations.size());
    for (int i = 0; i < n; ++i)
      if (!mix().Mix_Playing(i)) return i;
    // Every channel is busy, so ask for double: with 16, index 16 is the first new one. If the
    // mixer gives no more, the result is -1.
    generations.resize(static_cast<std::size_t>(mix().Mix_AllocateChannels(n * 2)), 0);
    return static_cast<int>(generations.size()) > n ? n : -1;
  }

  SoundChannel play(std::string_view name, int loops) {
    auto it = record.find(name);
    if (it == record.end()) it = record.emplace(std::string(name), PlayRecord{}).first;
    ++it->second.plays;
    it->second.last_loops = loops;

    Mix_Chunk* c = chunk(name);
    if (!c) return {};
    const int ch = free_channel();
    // Mixer loops count repeats after the first play; ours count plays.
    if (ch < 0 || mix().Mix_PlayChannel(ch, c, (loops > 1 ? loops : 1) - 1) < 0) {
      std::fprintf(stderr, "sound: cannot play %.*s (%s)\n", static_cast<int>(name.size()), name.data(),
                   sdl().SDL_GetError());
      return {};
    }
    generations[static_cast<std::size_t>(ch)] = ++next_generation;
    return SoundChannel(weak_from_this(), ch, next_generation);
  }

  // A handle stamped 5 stops matching once a later play writes 6 on the same channel.
  bool owns(int channel, std::uint64_t generation) const {
    return open && channel >= 0 && channel < static_cast<int>(generations.size()) &&
           generations[static_cast<std::size_t>(channel)] == generation;
  }
};

void SoundChannel::stop() {
  const auto m = mixer_.lock();
  if (m && m->owns(channel_, generation_) && mix().Mix_Playing(channel_)) mix().Mix_HaltChannel(channel_);
}

bool SoundChannel::playing() const {
  const auto m = mixer_.lock();
  return m && m->owns(channel_, generation_) && mix().Mix_Playing(channel_);
}

SoundChannel Sound::play(int loops) const {
  const auto m = mixer_.lock();
  return m ? m->play(name_, loops) : SoundChannel{};
}

std::string default_sound_folder() { return FAIRY_SOUND_DIR; }

SoundLibrary::SoundLibrary(std::string folder, AudioOutput output)
    : mixer_(std::make_shared<SoundMixer>(std::move(folder), output)) {}

SoundLibrary::~SoundLibrary() = default;

bool SoundLibrary::active() const { return mixer_->open; }

Sound SoundLibrary::sound(std::string_view name) {
  // Only fills the cache: Sound keeps the name, and play finds the chunk by it again.
  mixer_->chunk(name);
  return Sound(mixer_, std::string(name));
}

SoundChannel SoundLibrary::play(std::string_view name, int loops) { return mixer_->play(name, loops); }

PlayRecord SoundLibrary::played(std::string_view name) const {
  const auto it = mixer_->record.find(name);
  return it == mixer_->record.end() ? PlayRecord{} : it->second;
}

const std::map<std::string, PlayRecord, std::less<>>& SoundLibrary::record() const { return mixer_->record; }

// 0 when no device was opened.
int SoundLibrary::channel_count() const { return static_cast<int>(mixer_->generations.size()); }

}  // namespace platform
