// The game server's database: one SQLite file, text kept as UTF-8.
//
// Every read is one transaction. Reads run on a small pool of
// connections (WAL lets them run beside a write); writes go to one writer
// thread, which runs the writes waiting for it one after another in one
// transaction on one connection (BEGIN IMMEDIATE, a savepoint each) and
// answers each once that transaction has committed. So an account rule checked
// inside a write still holds when the write commits, and one commit serves
// many requests. All SQL uses bound parameters. A database failure throws
// StoreError; that write's savepoint (or the whole transaction) is then
// rolled back, so no request leaves half an update.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct sqlite3;

namespace gameserver {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the game sends with an upload or a registration that carries a result.
struct Progress {
  int64_t puan = 0;    // score
  int64_t can = 4;     // lives
  int64_t levels = 0;  // 0 nothing played, 1..8 level to play next, 9 all done
};

struct Account {
  int64_t id = 0;
  std::string nickname;
  std::optional<std::string> device;   // bound device identifier (the device lookup finds it)
  std::optional<std::string> trusted;  // the one device whose uploads the account takes
  bool has_password = false;
  std::string pwhash;  // crypto_pwhash_str string, empty when none
  int64_t puan = 0;
  int64_t can = 4;
  int64_t levels = 0;
  std::array<int64_t, 8> level_scores{};  // l1 .. l8: the score when that level was passed
};

struct NewAccount {
  std::string nickname;
  std::string device;                // "" binds to none
  std::string pwhash;                // "" for a device (nickname-only) account
  std::optional<Progress> progress;  // the level-1 result, when the request carries one
};

enum class Outcome { ok, refused, taken };

struct BoardRow {
  std::string nickname;
  int64_t score = 0;
  int64_t levels = 0;
  std::string date;  // UTC "YYYY-MM-DD HH:MM:SS" of the best score
};

class Store {
 public:
  // Opens (creating the schema if the file is new). nullptr with `error` set
  // when the file cannot be used.
  static std::unique_ptr<Store> open(const std::string& path, bool sync_full, int readers, std::string& error);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // --- reads ---
  std::optional<Account> find_by_device(std::string_view device);
  std::optional<Account> find_by_nickname(std::string_view nickname);
  // Best scores, highest first (ties: the earlier score first), at most `limit`.
  std::vector<BoardRow> board(int limit);
  int64_t board_size(int limit);
  int64_t account_count();

  // --- writes ---
  // taken: the nickname exists. refused: the device is bound to another account.
  Outcome create_account(const NewAccount& account);

  // Score upload. Taken only from the device the account trusts; a password
  // account that trusts none yet trusts the first device that uploads to it.
  // refused: no such nickname, an empty or untrusted device, or `p.levels`
  // below the stored level.
  Outcome upload(std::string_view nickname, std::string_view device, const Progress& p);

  // Log-in after the password was verified against `verified_hash`: nullopt
  // when the account is gone or its hash changed meanwhile. Otherwise the
  // account trusts `device` from now on (unless it is empty); with
  // `bind_device` the device lookup also finds the account from `device`,
  // when the device is not bound to another account. Returns the account as
  // it now stands.
  std::optional<Account> log_in(std::string_view nickname, std::string_view verified_hash, std::string_view device,
                                bool bind_device);

  struct Conn;

 private:
  Store() = default;

  Conn* lease_reader();
  void give_back(Conn* c);
  template <class F>
  auto read(F&& f);
  template <class F>
  auto write(F&& f);

  // One write waiting for the writer thread, on the stack of its request.
  struct WriteJob {
    std::function<void(Conn&)> run;
    std::exception_ptr error;
    bool done = false;
    std::condition_variable done_cv;
  };
  void submit(WriteJob& job);
  void writer_loop();
  void run_batch(const std::vector<WriteJob*>& batch);
  void pace_writes();

  std::string path_;
  std::unique_ptr<Conn> writer_;
  std::mutex write_mutex_;  // held by the writer thread for each transaction
  std::thread writer_thread_;
  std::mutex queue_mutex_;
  std::condition_variable queue_cv_;
  std::vector<WriteJob*> queue_;
  bool writer_stopping_ = false;
  std::vector<std::unique_ptr<Conn>> readers_;
  std::vector<Conn*> free_readers_;
  std::mutex pool_mutex_;
  std::condition_variable pool_cv_;

  // Checkpoints (and their fsyncs) run on a thread of their own, so that a
  // request waits for one only in the short catch-up that lets the log start
  // again from its beginning (see checkpoint_loop).
  void checkpoint_loop();
  void wake_checkpointer();
  std::pair<int, int> copy_log();
  void restart_log(int copied);
  static int on_commit(void* store, sqlite3* db, const char* name, int frames);
  std::unique_ptr<Conn> checkpointer_;
  int restart_frames_ = 0;  // frames of the log that start a catch-up
  int hard_frames_ = 0;     // frames past which writes wait for the checkpointer
  std::atomic<bool> log_full_{false};
  std::atomic<int> log_frames_{0};  // in the log after the last commit
  std::mutex full_mutex_;
  std::condition_variable full_cv_;
  void wait_while_log_full();
  void log_emptied();
  std::thread checkpoint_thread_;
  std::mutex checkpoint_mutex_;
  std::condition_variable checkpoint_cv_;
  bool stopping_ = false;
};

// Current UTC time as "YYYY-MM-DD HH:MM:SS".
std::string utc_now();

}  // namespace gameserver
