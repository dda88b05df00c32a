#include "gameserver/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <unordered_map>

namespace gameserver {

namespace {

// 1: accounts and level_scores. 2: accounts.trusted.
constexpr int kSchemaVersion = 2;

// The write-ahead log (see Store::restart_log): passive checkpoints every
// kCheckpointPause; once the log holds kWalRestartBytes up to kCatchUpPasses
// more run until one finds at most kHeldFrames new, then one with writes held.
// Past kWalRestartBytes the writer thread also pauses after each transaction,
// up to kMostPacing as the log nears kWalHardBytes, so that the checkpointer
// keeps up; past kWalHardBytes writes wait for it (Store::on_commit). A log
// file that grew beyond kWalFileLimit is cut back to it when the log starts
// again.
constexpr auto kCheckpointPause = std::chrono::milliseconds(50);
constexpr int64_t kWalRestartBytes = 16 * 1024 * 1024;
constexpr int kCatchUpPasses = 4;
constexpr int kHeldFrames = 100;
constexpr int64_t kWalHardBytes = 48 * 1024 * 1024;
constexpr auto kMostPacing = std::chrono::microseconds(5000);
constexpr int64_t kWalFileLimit = 32 * 1024 * 1024;

const char* kSchema = R"sql(
CREATE TABLE accounts (
  id         INTEGER PRIMARY KEY,
  nickname   TEXT NOT NULL UNIQUE,
  device     TEXT UNIQUE CHECK (device IS NULL OR device <> ''),
  trusted    TEXT CHECK (trusted IS NULL OR trusted <> ''),
  pwhash     TEXT,
  puan       INTEGER NOT NULL DEFAULT 0 CHECK (puan >= 0),
  can        INTEGER NOT NULL DEFAULT 4,
  levels     INTEGER NOT NULL DEFAULT 0,
  best       INTEGER NOT NULL DEFAULT 0,
  best_at    TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX accounts_board ON accounts (best DESC, best_at, id) WHERE best > 0;
CREATE TABLE level_scores (
  account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  level      INTEGER NOT NULL CHECK (level BETWEEN 1 AND 8),
  score      INTEGER NOT NULL,
  at         TEXT NOT NULL,
  PRIMARY KEY (account_id, level)
) WITHOUT ROWID;
)sql";

// From version 1: an account trusted the device it was bound to.
const char* kUpgradeTo2 = R"sql(
ALTER TABLE accounts ADD COLUMN trusted TEXT CHECK (trusted IS NULL OR trusted <> '');
UPDATE accounts SET trusted = device;
)sql";

class ConstraintError : public StoreError {
 public:
  using StoreError::StoreError;
};

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  int code = sqlite3_extended_errcode(db);
  std::string msg = what + ": " + sqlite3_errmsg(db);
  if ((code & 0xff) == SQLITE_CONSTRAINT) throw ConstraintError(msg);
  throw StoreError(msg);
}

}  // namespace

struct Store::Conn {
  sqlite3* db = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> cache;

  ~Conn() {
    for (auto& [sql, st] : cache) sqlite3_finalize(st);
    if (db) sqlite3_close_v2(db);
  }

  void exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : sqlite3_errmsg(db);
      sqlite3_free(err);
      throw StoreError(std::string(sql).substr(0, 40) + ": " + msg);
    }
  }

  sqlite3_stmt* prepare(const char* sql) {
    auto it = cache.find(sql);
    if (it != cache.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) fail(db, "prepare");
    cache.emplace(sql, st);
    return st;
  }
};

namespace {

using Conn = Store::Conn;

// One use of a cached prepared statement; resets it when done.
class Stmt {
 public:
  Stmt(Conn& c, const char* sql) : db_(c.db), st_(c.prepare(sql)) {}
  ~Stmt() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& bind(int i, int64_t v) {
    check(sqlite3_bind_int64(st_, i, v));
    return *this;
  }
  Stmt& bind(int i, std::string_view v) {
    check(sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Stmt& bind_null(int i) {
    check(sqlite3_bind_null(st_, i));
    return *this;
  }
  // True while a row is there.
  bool step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, "step");
  }
  void run() {
    while (step()) {
    }
  }
  int64_t integer(int col) { return sqlite3_column_int64(st_, col); }
  bool is_null(int col) { return sqlite3_column_type(st_, col) == SQLITE_NULL; }
  std::string text(int col) {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    int n = sqlite3_column_bytes(st_, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
  }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) fail(db_, "bind");
  }
  sqlite3* db_;
  sqlite3_stmt* st_;
};

// BEGIN ... COMMIT, rolled back unless commit() was reached.
class Transaction {
 public:
  Transaction(Conn& c, bool immediate) : c_(c) { c_.exec(immediate ? "BEGIN IMMEDIATE" : "BEGIN"); }
  ~Transaction() {
    if (!done_) sqlite3_exec(c_.db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    c_.exec("COMMIT");
    done_ = true;
  }

 private:
  Conn& c_;
  bool done_ = false;
};

std::unique_ptr<Conn> open_conn(const std::string& path, bool create, bool sync_full, std::string& error) {
  auto c = std::make_unique<Conn>();
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &c->db, flags, nullptr) != SQLITE_OK) {
    error = "cannot open database '" + path + "': " + (c->db ? sqlite3_errmsg(c->db) : "out of memory");
    return nullptr;
  }
  sqlite3_extended_result_codes(c->db, 1);
  sqlite3_busy_timeout(c->db, 5000);
  try {
    // Reading the schema first shows a file that is not a database.
    c->exec("SELECT count(*) FROM sqlite_master");
    Stmt wal(*c, "PRAGMA journal_mode=WAL");
    std::string mode = wal.step() ? wal.text(0) : "";
    if (mode != "wal") {
      error = "database '" + path + "': cannot switch to WAL mode (got '" + mode + "')";
      return nullptr;
    }
  } catch (const StoreError& e) {
    error = "cannot use database '" + path + "': " + sqlite3_errmsg(c->db);
    return nullptr;
  }
  try {
    c->exec(sync_full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    c->exec("PRAGMA foreign_keys=ON");
  } catch (const StoreError& e) {
    error = std::string("database '") + path + "': " + e.what();
    return nullptr;
  }
  return c;
}

std::optional<Account> load_account(Conn& c, const char* where_sql, std::string_view key) {
  Stmt st(c, where_sql);
  st.bind(1, key);
  if (!st.step()) return std::nullopt;
  Account a;
  a.id = st.integer(0);
  a.nickname = st.text(1);
  if (!st.is_null(2)) a.device = st.text(2);
  a.has_password = !st.is_null(3);
  a.pwhash = st.text(3);
  a.puan = st.integer(4);
  a.can = st.integer(5);
  a.levels = st.integer(6);
  if (!st.is_null(7)) a.trusted = st.text(7);
  Stmt ls(c, "SELECT level, score FROM level_scores WHERE account_id = ?1");
  ls.bind(1, a.id);
  while (ls.step()) {
    int64_t level = ls.integer(0);
    if (level >= 1 && level <= 8) a.level_scores[static_cast<size_t>(level - 1)] = ls.integer(1);
  }
  return a;
}

constexpr const char* kByNickname =
    "SELECT id, nickname, device, pwhash, puan, can, levels, trusted FROM accounts "
    "WHERE nickname = ?1";
constexpr const char* kByDevice =
    "SELECT id, nickname, device, pwhash, puan, can, levels, trusted FROM accounts "
    "WHERE device = ?1";

// May `device` write this account? The device it trusts; a password account
// that trusts none yet (its registration carries no device) takes the first
// device that comes. A nickname account registered without a device trusts
// nothing, and an empty identifier never writes.
bool may_write(const Account& a, std::string_view device) {
  if (device.empty()) return false;
  if (a.trusted) return *a.trusted == device;
  return a.has_password;
}

void trust(Conn& c, int64_t id, std::string_view device, const std::string& now) {
  Stmt up(c, "UPDATE accounts SET trusted = ?1, updated_at = ?2 WHERE id = ?3");
  up.bind(1, device).bind(2, now).bind(3, id);
  up.run();
}

// Stores a result: the level never drops (callers check), the best score and the
// per-level score only rise.
void apply_progress(Conn& c, int64_t id, int64_t old_levels, int64_t old_puan, const Progress& p,
                    const std::string& now) {
  int64_t puan = p.levels > old_levels ? p.puan : std::max(old_puan, p.puan);
  Stmt up(c,
          "UPDATE accounts SET puan = ?1, can = ?2, levels = ?3, updated_at = ?4, "
          "best_at = CASE WHEN ?5 > best THEN ?4 ELSE best_at END, "
          "best = max(best, ?5) WHERE id = ?6");
  up.bind(1, puan).bind(2, p.can).bind(3, p.levels).bind(4, now).bind(5, p.puan).bind(6, id);
  up.run();
  if (p.levels >= 2 && p.levels <= 9) {
    Stmt ls(c,
            "INSERT INTO level_scores (account_id, level, score, at) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (account_id, level) DO UPDATE SET "
            "at = CASE WHEN excluded.score > score THEN excluded.at ELSE at END, "
            "score = max(score, excluded.score)");
    ls.bind(1, id).bind(2, p.levels - 1).bind(3, p.puan).bind(4, now);
    ls.run();
  }
}

// fdatasync of a file of the database; a failure only leaves more to the
// checkpoint's own sync.
void sync_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::close(fd);
}

}  // namespace

std::string utc_now() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::unique_ptr<Store> Store::open(const std::string& path, bool sync_full, int readers, std::string& error) {
  std::unique_ptr<Store> s(new Store());
  s->path_ = path;
  s->writer_ = open_conn(path, true, sync_full, error);
  if (!s->writer_) return nullptr;
  Conn& w = *s->writer_;
  try {
    Transaction tx(w, true);  // also proves the file is writable
    int version = 0;
    {
      Stmt v(w, "PRAGMA user_version");
      if (v.step()) version = static_cast<int>(v.integer(0));
    }
    if (version == 1) {
      w.exec(kUpgradeTo2);
      w.exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    } else if (version == 0) {
      int64_t tables = 0;
      {
        Stmt n(w, "SELECT count(*) FROM sqlite_master");
        if (n.step()) tables = n.integer(0);
      }
      if (tables != 0) {
        error = "database '" + path + "' holds other tables: not a fairy-server database";
        return nullptr;
      }
      w.exec(kSchema);
      w.exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    } else if (version != kSchemaVersion) {
      error = "database '" + path + "' has schema version " + std::to_string(version) + ", this server knows only " +
              std::to_string(kSchemaVersion);
      return nullptr;
    }
    {
      Stmt check(w, "SELECT count(*) FROM accounts");  // the table must be there
      check.step();
    }
    tx.commit();
  } catch (const StoreError& e) {
    error = "cannot use database '" + path + "': " + e.what();
    return nullptr;
  }
  try {
    w.exec("PRAGMA wal_autocheckpoint=0");  // checkpoint_loop() does it
    w.exec(("PRAGMA journal_size_limit=" + std::to_string(kWalFileLimit)).c_str());
    w.exec("PRAGMA cache_size=-32768");  // 32 MB: the upper levels of every index stay in memory
  } catch (const StoreError& e) {
    error = e.what();
    return nullptr;
  }
  s->checkpointer_ = open_conn(path, false, sync_full, error);
  if (!s->checkpointer_) return nullptr;
  for (int i = 0; i < std::max(1, readers); ++i) {
    auto r = open_conn(path, false, sync_full, error);
    if (!r) return nullptr;
    r->exec("PRAGMA query_only=ON");
    s->free_readers_.push_back(r.get());
    s->readers_.push_back(std::move(r));
  }
  {
    Stmt ps(w, "PRAGMA page_size");
    int64_t page = ps.step() ? std::max<int64_t>(512, ps.integer(0)) : 4096;
    s->restart_frames_ = static_cast<int>(kWalRestartBytes / page);
    s->hard_frames_ = static_cast<int>(kWalHardBytes / page);
  }
  s->checkpoint_thread_ = std::thread([p = s.get()] { p->checkpoint_loop(); });
  sqlite3_wal_hook(w.db, &Store::on_commit, s.get());
  s->writer_thread_ = std::thread([p = s.get()] { p->writer_loop(); });
  return s;
}

// Runs on the writer after each commit, with the frames now in the log. Past
// kWalHardBytes the checkpointer has fallen behind (a disk that stalls its
// syncs for seconds): new writes then wait until it has started the log
// anew, rather than let the log grow without bound.
int Store::on_commit(void* store, sqlite3*, const char*, int frames) {
  auto* self = static_cast<Store*>(store);
  self->log_frames_ = frames;
  if (frames >= self->hard_frames_) self->log_full_ = true;
  if (frames >= self->restart_frames_) self->wake_checkpointer();
  return SQLITE_OK;
}

void Store::wait_while_log_full() {
  std::unique_lock lock(full_mutex_);
  full_cv_.wait(lock, [&] { return !log_full_; });
}

void Store::log_emptied() {
  {
    std::lock_guard lock(full_mutex_);
    log_full_ = false;
  }
  full_cv_.notify_all();
}

void Store::wake_checkpointer() { checkpoint_cv_.notify_one(); }

// One passive checkpoint: it copies what it can of the log into the database
// without waiting for readers or the writer. Returns the frames in the log
// and the frames copied so far.
std::pair<int, int> Store::copy_log() {
  int frames = 0, copied = 0;
  sqlite3_wal_checkpoint_v2(checkpointer_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
  return {frames, copied};
}

void Store::checkpoint_loop() {
  std::unique_lock lock(checkpoint_mutex_);
  while (!stopping_) {
    checkpoint_cv_.wait_for(lock, kCheckpointPause);
    if (stopping_) break;
    lock.unlock();
    auto [frames, copied] = copy_log();
    if (frames >= restart_frames_) restart_log(copied);
    lock.lock();
  }
}

// Under a steady stream of writes a passive checkpoint never reaches the end
// of the log, and SQLite starts the log again from its beginning only once a
// checkpoint did: alone, they let it grow without bound. So more passes run
// until one finds little new, and then a last one with writes held, which has
// only those few frames to copy, and the next write starts the log anew.
// A pass that does not reach the log's end leaves the database unsynced; the
// one that does syncs it, with everything copied since the last such pass.
// That sync, and the log's, are done here first with writes still flowing,
// then more passes copy what came meanwhile, so that the held pass syncs only
// its own few pages. (Each sync still waits for the disk to flush, so the
// catch-up comes only once the log is long.)
void Store::restart_log(int copied) {
  auto catch_up = [&] {
    int news = kHeldFrames + 1;
    for (int i = 0; i < kCatchUpPasses && news > kHeldFrames; ++i) {
      auto [frames, now_copied] = copy_log();
      news = frames - copied;
      copied = now_copied;
    }
  };
  catch_up();
  sync_file(path_);
  sync_file(path_ + "-wal");
  catch_up();
  {
    std::lock_guard hold(write_mutex_);
    copy_log();
  }
  log_emptied();
}

Store::~Store() {
  if (writer_thread_.joinable()) {
    {
      std::lock_guard lock(queue_mutex_);
      writer_stopping_ = true;
    }
    queue_cv_.notify_all();
    writer_thread_.join();
  }
  if (checkpoint_thread_.joinable()) {
    {
      std::lock_guard lock(checkpoint_mutex_);
      stopping_ = true;
    }
    checkpoint_cv_.notify_all();
    checkpoint_thread_.join();
  }
  log_emptied();
  checkpointer_.reset();
  readers_.clear();
  if (writer_) {
    sqlite3_exec(writer_->db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  }
  writer_.reset();
}

Store::Conn* Store::lease_reader() {
  std::unique_lock lock(pool_mutex_);
  pool_cv_.wait(lock, [&] { return !free_readers_.empty(); });
  Conn* c = free_readers_.back();
  free_readers_.pop_back();
  return c;
}

void Store::give_back(Conn* c) {
  {
    std::lock_guard lock(pool_mutex_);
    free_readers_.push_back(c);
  }
  pool_cv_.notify_one();
}

template <class F>
auto Store::read(F&& f) {
  Conn* c = lease_reader();
  struct Back {
    Store* s;
    Conn* c;
    ~Back() { s->give_back(c); }
  } back{this, c};
  Transaction tx(*c, false);
  auto result = f(*c);
  tx.commit();
  return result;
}

template <class F>
auto Store::write(F&& f) {
  using Result = decltype(f(*writer_));
  if (log_full_) wait_while_log_full();
  std::optional<Result> result;
  WriteJob job;
  job.run = [&](Conn& c) { result.emplace(f(c)); };
  submit(job);
  if (job.error) std::rethrow_exception(job.error);
  return std::move(*result);
}

// Hands `job` to the writer thread and waits until its transaction committed
// (or failed).
void Store::submit(WriteJob& job) {
  std::unique_lock lock(queue_mutex_);
  queue_.push_back(&job);
  queue_cv_.notify_one();
  job.done_cv.wait(lock, [&] { return job.done; });
}

// Takes all the writes waiting, runs them in one transaction, then answers
// them; until stopped with none left waiting.
void Store::writer_loop() {
  std::vector<WriteJob*> batch;
  for (;;) {
    {
      std::unique_lock lock(queue_mutex_);
      queue_cv_.wait(lock, [&] { return writer_stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      batch.swap(queue_);
    }
    run_batch(batch);
    {
      std::lock_guard lock(queue_mutex_);
      for (WriteJob* j : batch) {
        j->done = true;
        j->done_cv.notify_one();  // under the lock: the job lives until its owner sees done
      }
    }
    batch.clear();
    pace_writes();
  }
}

// Under full load the log grows faster than one checkpointer copies it, and
// then only the hard limit (writes wait some 100 ms) would stop it. Pausing
// the writer a little between transactions, more the longer the log, lets
// the catch-up passes reach the log's end instead; the requests that came
// meanwhile go into the next transaction.
void Store::pace_writes() {
  int64_t over = log_frames_ - restart_frames_;
  if (over <= 0) return;
  int64_t span = std::max(1, hard_frames_ - restart_frames_);
  std::this_thread::sleep_for(kMostPacing * std::min(over, span) / span);
}

// Each write in a savepoint of its own, so a failing one is undone alone; a
// refusal changed nothing, so committing it is harmless. Should the commit
// itself fail, every write of the batch fails.
void Store::run_batch(const std::vector<WriteJob*>& batch) {
  std::lock_guard lock(write_mutex_);
  Conn& c = *writer_;
  try {
    Transaction tx(c, true);
    for (WriteJob* j : batch) {
      Stmt(c, "SAVEPOINT request").run();
      try {
        j->run(c);
      } catch (...) {
        j->error = std::current_exception();
        Stmt(c, "ROLLBACK TO request").run();
      }
      Stmt(c, "RELEASE request").run();
    }
    tx.commit();
  } catch (...) {
    auto error = std::current_exception();
    for (WriteJob* j : batch)
      if (!j->error) j->error = error;
  }
}

std::optional<Account> Store::find_by_device(std::string_view device) {
  if (device.empty()) return std::nullopt;
  return read([&](Conn& c) { return load_account(c, kByDevice, device); });
}

std::optional<Account> Store::find_by_nickname(std::string_view nickname) {
  return read([&](Conn& c) { return load_account(c, kByNickname, nickname); });
}

std::vector<BoardRow> Store::board(int limit) {
  return read([&](Conn& c) {
    std::vector<BoardRow> rows;
    Stmt st(c,
            "SELECT nickname, best, levels, best_at FROM accounts WHERE best > 0 "
            "ORDER BY best DESC, best_at ASC, id ASC LIMIT ?1");
    st.bind(1, limit);
    while (st.step()) rows.push_back({st.text(0), st.integer(1), st.integer(2), st.text(3)});
    return rows;
  });
}

int64_t Store::board_size(int limit) {
  return read([&](Conn& c) {
    Stmt st(c, "SELECT count(*) FROM (SELECT 1 FROM accounts WHERE best > 0 LIMIT ?1)");
    st.bind(1, limit);
    return st.step() ? st.integer(0) : int64_t{0};
  });
}

int64_t Store::account_count() {
  return read([&](Conn& c) {
    Stmt st(c, "SELECT count(*) FROM accounts");
    return st.step() ? st.integer(0) : int64_t{0};
  });
}

Outcome Store::create_account(const NewAccount& a) {
  try {
    return write([&](Conn& c) {
      if (load_account(c, kByNickname, a.nickname)) return Outcome::taken;
      if (!a.device.empty() && load_account(c, kByDevice, a.device)) return Outcome::refused;
      std::string now = utc_now();
      int64_t id = 0;
      {
        Stmt ins(c,
                 "INSERT INTO accounts (nickname, device, trusted, pwhash, puan, can, levels, "
                 "best, best_at, created_at, updated_at) "
                 "VALUES (?1, ?2, ?2, ?3, 0, 4, 0, 0, NULL, ?4, ?4) RETURNING id");
        ins.bind(1, a.nickname);
        if (a.device.empty()) ins.bind_null(2);
        else ins.bind(2, a.device);
        if (a.pwhash.empty()) ins.bind_null(3);
        else ins.bind(3, a.pwhash);
        ins.bind(4, now);
        if (!ins.step()) throw StoreError("insert returned no id");
        id = ins.integer(0);
      }
      if (a.progress) apply_progress(c, id, -1, 0, *a.progress, now);
      return Outcome::ok;
    });
  } catch (const ConstraintError&) {
    // Only reachable if another process wrote the file between check and insert.
    return Outcome::taken;
  }
}

Outcome Store::upload(std::string_view nickname, std::string_view device, const Progress& p) {
  return write([&](Conn& c) {
    auto acc = load_account(c, kByNickname, nickname);
    if (!acc || !may_write(*acc, device) || p.levels < acc->levels) return Outcome::refused;
    std::string now = utc_now();
    if (!acc->trusted) trust(c, acc->id, device, now);
    apply_progress(c, acc->id, acc->levels, acc->puan, p, now);
    return Outcome::ok;
  });
}

std::optional<Account> Store::log_in(std::string_view nickname, std::string_view verified_hash, std::string_view device,
                                     bool bind_device) {
  return write([&](Conn& c) -> std::optional<Account> {
    auto acc = load_account(c, kByNickname, nickname);
    if (!acc || !acc->has_password || acc->pwhash != verified_hash) return std::nullopt;
    if (device.empty()) return acc;
    if (acc->trusted != std::optional<std::string>(std::string(device))) {
      trust(c, acc->id, device, utc_now());
      acc->trusted = std::string(device);
    }
    if (bind_device && acc->device != std::optional<std::string>(std::string(device))) {
      auto holder = load_account(c, kByDevice, device);
      if (!holder) {  // the device is free: it now belongs to this account
        Stmt up(c, "UPDATE accounts SET device = ?1, updated_at = ?2 WHERE id = ?3");
        up.bind(1, device).bind(2, utc_now()).bind(3, acc->id);
        up.run();
        acc->device = std::string(device);
      }
    }
    return acc;
  });
}

}  // namespace gameserver
