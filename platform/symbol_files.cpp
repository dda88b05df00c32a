#include "platform/symbol_files.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

SymbolFile read_symbol_path(const std::string& path) {
  SymbolFile file;
  file.path = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) return file;
  file.readable = true;
  std::string text;
  char chunk[1 << 14];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, size_t(in.gcount()));
  file.entries = read_symbol_file(text, path);
  return file;
}

namespace {

// Past this many threads a start reads the game's folder no sooner (its
// largest file is a seventh of it) and spends more time on every thread's
// memory being set up.
constexpr unsigned kMaxReaders = 6;

// The files to read, which one is read next and those read so far, shared by
// the reading threads and the caller's.
class Shelf {
 public:
  Shelf(const std::vector<std::string>& paths, const std::function<void(SymbolFile&)>& ready)
      : paths_(paths), ready_(ready), files_(paths.size()), thrown_(paths.size()), finished_(paths.size(), false) {}

  // Reads the next file nobody has taken up; false when none is left.
  bool read_one() {
    size_t i = 0;
    {
      std::lock_guard lock(mutex_);
      if (next_ == paths_.size()) return false;
      i = next_++;
    }
    read(i);
    return true;
  }

  // File i once it is read. The caller's thread reads it itself when no
  // reader has taken it up yet, and otherwise only waits: it has the files
  // to register, and every other file it read would keep them waiting.
  SymbolFile& wait_for(size_t i) {
    std::unique_lock lock(mutex_);
    if (next_ == i) {
      ++next_;
      lock.unlock();
      read(i);
      lock.lock();
    }
    done_.wait(lock, [&] { return finished_[i]; });
    if (thrown_[i]) std::rethrow_exception(thrown_[i]);
    return files_[i];
  }

 private:
  void read(size_t i) {
    SymbolFile file;
    std::exception_ptr thrown;
    try {
      file = read_symbol_path(paths_[i]);
      ready_(file);
    } catch (...) {
      thrown = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      files_[i] = std::move(file);
      thrown_[i] = thrown;
      finished_[i] = true;
    }
    done_.notify_all();
  }

  const std::vector<std::string>& paths_;
  const std::function<void(SymbolFile&)>& ready_;
  std::mutex mutex_;
  std::condition_variable done_;
  size_t next_ = 0;
  std::vector<SymbolFile> files_;
  std::vector<std::exception_ptr> thrown_;
  std::vector<bool> finished_;
};

}  // namespace

void read_symbol_paths(const std::vector<std::string>& paths, const std::function<void(SymbolFile&)>& ready,
                       const std::function<void(SymbolFile&)>& take, const std::function<void()>& meanwhile) {
  Shelf shelf(paths, ready);
  std::vector<std::jthread> readers;  // joined before the shelf goes
  size_t threads = std::min<size_t>(paths.size(), std::clamp(std::thread::hardware_concurrency(), 1u, kMaxReaders));
  try {
    for (size_t k = 1; k < threads; ++k)
      readers.emplace_back([&shelf] {
        while (shelf.read_one()) {
        }
      });
  } catch (const std::system_error&) {
    // No more threads to be had: the ones there are (this one at least) read the rest.
  }
  if (meanwhile) meanwhile();
  for (size_t i = 0; i < paths.size(); ++i) {
    SymbolFile& file = shelf.wait_for(i);
    take(file);
    file = SymbolFile{};
  }
}

}  // namespace platform
