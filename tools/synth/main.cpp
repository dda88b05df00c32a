// fairy-synth: makes every library sound the game names.
//
//   fairy-synth LIST OUT_DIR
//
// LIST names one sound a line ('#' starts a comment); each becomes OUT_DIR/NAME.wav.
// A name without a recipe stops the build with a message, so the game never asks
// for a sound nobody made.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/synth/recipes.h"

namespace {

std::vector<std::string> read_names(const std::string& path, bool& ok) {
  std::vector<std::string> names;
  std::ifstream f(path);
  ok = static_cast<bool>(f);
  std::string line;
  while (std::getline(f, line)) {
    line = line.substr(0, line.find('#'));
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    const auto last = line.find_last_not_of(" \t\r");
    names.push_back(line.substr(first, last - first + 1));
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fairy-synth LIST OUT_DIR\n");
    return 2;
  }
  bool ok = false;
  const auto names = read_names(argv[1], ok);
  if (!ok) {
    std::fprintf(stderr, "fairy-synth: cannot read the sound list %s\n", argv[1]);
    return 1;
  }
  const std::filesystem::path dir = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int failures = 0;
  for (const std::string& name : names) {
    const synth::Recipe* recipe = synth::find_recipe(name);
    if (!recipe) {
      std::fprintf(stderr, "fairy-synth: no recipe for the sound '%s'\n", name.c_str());
      ++failures;
      continue;
    }
    // Written aside and renamed, so a broken run never leaves a half file that looks done.
    const std::filesystem::path out = dir / (name + ".wav");
    const std::filesystem::path part = dir / (name + ".wav.part");
    std::string error;
    if (!synth::write_wav(part.string(), recipe->make(), error)) {
      std::fprintf(stderr, "fairy-synth: %s: %s\n", part.string().c_str(), error.c_str());
      ++failures;
      continue;
    }
    std::filesystem::rename(part, out, ec);
    if (ec) {
      std::fprintf(stderr, "fairy-synth: %s: %s\n", out.string().c_str(), ec.message().c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
