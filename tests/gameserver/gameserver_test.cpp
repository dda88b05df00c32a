// Tests of fairy-server against the real binary: each path's success and
// failure codes, the account rules, windows-1254 text, injection attempts,
// malformed requests, a restart and concurrent uploads.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gameserver/testing/server_process.h"
#include "platform/codepage.h"
#include "platform/form.h"

namespace {

using gameserver::testing::run_to_exit;
using gameserver::testing::ServerProcess;
using platform::FormVars;
using Vars = std::map<std::string, std::string>;

// Runs the fairy-server binary, whose path the build supplies, as a separate process and judges it
// from outside. In the GameServer tests a field goes from UTF-8 to windows-1254, into a
// URL-encoded form, over HTTP, and back through decode into an Answer whose codes are compared.
// The accounts live in a SQLite file in a temporary directory, so they outlast a restart within a
// test but not the test itself. The ServerStartup tests have no server ready and launch the binary
// themselves, to see how it exits and what it prints.
const std::string kBinary = FAIRY_SERVER_BIN;

// One decoded reply. A request that got no answer keeps status 0 and empty vars, so a test that
// compares a field fails with a readable value instead of stopping the program.
struct Answer {
  int status = 0;   // HTTP status, 0 when no answer came
  std::string raw;  // the body as sent (windows-1254)
  Vars vars;        // decoded, values in UTF-8
  // Reads without inserting, unlike the map's own operator[]. An absent key gives a marker text
  // that equals no result code, so a field the server left out can't pass for "0" or an empty
  // value.
  std::string operator[](const std::string& k) const {
    auto it = vars.find(k);
    return it == vars.end() ? "<missing>" : it->second;
  }
};

// One scoreboard row, kept as text so that a marker from child() shows up in a failed comparison.
// Where the order of scores matters, the tests convert skor to a number.
struct Entry {
  std::string kulad, tarih, skor;
};

// A file that can't be opened gives an empty string and no error. That suits the failure messages,
// but a test that searches a log for something absent should first find something it knows is
// there.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string xml_unescape(std::string s) {
  const std::pair<const char*, const char*> ents[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  // The ampersand entity comes last in the table. Were it first, "&amp;lt;" would become "&lt;"
  // and then "<", one level of escaping too many.
  for (auto [from, to] : ents) {
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
      s.replace(pos, std::strlen(from), to);
      // The search goes on after the inserted text, so that text isn't unescaped twice:
      // "&amp;amp;" becomes "&amp;" with pos at 1, and nothing more is found.
      pos += std::strlen(to);
    }
  }
  return s;
}

// The text of the one child `name` inside `block`; "<none>" or "<many>" otherwise.
std::string child(const std::string& block, const std::string& name) {
  // The opening tag is matched literally, so an element with attributes counts as absent.
  std::string open = "<" + name + ">", close = "</" + name + ">";
  size_t a = block.find(open);
  if (a == std::string::npos) return "<none>";
  size_t b = block.find(close, a);
  if (b == std::string::npos) return "<none>";
  // Looks for a second opening tag after the first closing one. A nickname that managed to add an
  // element of its own to the row would be reported here and not silently read as the first.
  if (block.find(open, b) != std::string::npos) return "<many>";
  // The text starts behind the opening tag. For a skor of 70 with a at 0, the opening tag is 6
  // long and b is 8, which leaves 8 - 0 - 6 = 2 characters.
  return xml_unescape(block.substr(a + open.size(), b - a - open.size()));
}

// Entries of lumoboard.xml (already converted to UTF-8), element by element.
std::vector<Entry> parse_board(const std::string& xml) {
  std::vector<Entry> out;
  size_t pos = 0;
  while ((pos = xml.find("<skorb>", pos)) != std::string::npos) {
    size_t end = xml.find("</skorb>", pos);
    // An unclosed row ends the reading. The rows before it are kept, so a cut-off document shows
    // up as too few entries.
    if (end == std::string::npos) break;
    std::string block = xml.substr(pos, end - pos);
    out.push_back({child(block, "kulad"), child(block, "tarih"), child(block, "skor")});
    // Continues at the closing tag, which doesn't match the opening text, so a row is taken once.
    pos = end;
  }
  return out;
}

// Gives each test its own directory, database, log and server process, so accounts and trusted
// devices never carry over from one test to the next. Helpers that only send requests are const
// and build their own client, which lets several threads call them at once.
class GameServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/fairy-server-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    db_ = dir_ + "/game.db";
    log_ = dir_ + "/server.log";
    // Comes last because start() hands db_ and log_ to the server.
    start();
  }
  void TearDown() override {
    // Some tests stop the server themselves, so only one still running is stopped here. Its exit
    // code is then part of the test: a server that served the requests but ended badly still
    // fails.
    if (server_.running()) {
      EXPECT_EQ(server_.stop(), 0) << read_file(log_);
    }
    std::error_code ec;
    // Done after the stop, when the server no longer has its files open. The form with an error
    // code doesn't throw, so a failed removal doesn't fail the test.
    std::filesystem::remove_all(dir_, ec);
  }

  // The default arguments matter to the tests: --verbose makes the server log its requests, which
  // the password test relies on. The ASSERT leaves only this helper, so a test that calls start()
  // itself runs on after a failure, with the failure recorded.
  void start(std::vector<std::string> args = {"--fast-hash", "--verbose"}) {
    std::string error;
    ASSERT_TRUE(server_.start(kBinary, db_, args, log_, error)) << error << "\n" << read_file(log_);
  }
  // Stops the server with the given signal and starts it on the same database. Exit code 0 is
  // demanded only for SIGTERM, since a process ended by SIGKILL can't exit cleanly. The new server
  // gets the default arguments, whatever the old one was started with.
  void restart(int sig) {
    int code = server_.stop(sig);
    if (sig == SIGTERM) {
      ASSERT_EQ(code, 0) << read_file(log_);
    }
    start();
  }

  // A new client per call: no connection is shared between requests or threads. The port is read
  // at the time of the call, so a request after a restart goes to the server now running.
  std::unique_ptr<httplib::Client> client() const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
    c->set_connection_timeout(5);
    c->set_read_timeout(30);
    return c;
  }

  static Answer decode(const httplib::Result& r) {
    Answer a;
    if (!r) return a;
    a.status = r->status;
    a.raw = r->body;
    // The order is fixed: percent escapes are undone first, giving windows-1254 bytes, and those
    // are turned into UTF-8. Only values are converted, not names. If a name came twice, the later
    // value would stay.
    for (auto& [k, v] : platform::decode_form(r->body)) a.vars[k] = platform::from_cp1254(v);
    return a;
  }

  // A form post as the game sends it: values in windows-1254, URL-encoded.
  Answer post(const std::string& path, const FormVars& utf8) const {
    FormVars cp;
    // Converted before encode_form, so that the escapes stand for windows-1254 bytes: Ş goes out
    // as %DE, not as the two bytes it has in UTF-8.
    for (auto& [k, v] : utf8) cp.emplace_back(k, platform::to_cp1254(v));
    return post_raw(path, platform::encode_form(cp));
  }
  // Sends the body exactly as given. Tests of broken escapes, undefined bytes and exact sizes need
  // this, because post() can only produce well-formed bodies.
  Answer post_raw(const std::string& path, const std::string& body) const {
    return decode(client()->Post(path.c_str(), body, "application/x-www-form-urlencoded"));
  }
  httplib::Result get(const std::string& path) const { return client()->Get(path.c_str()); }

  // Shorthands for the rows of the endpoint table.
  Answer lookup(const std::string& unicid) const { return post("/lumounic.asp", {{"unicid", unicid}}); }
  // Same path as lookup(); the kuladi field makes it a re-read. The code then comes back in sonuc
  // and no longer in unicgelen, so the two helpers' answers are checked under different names.
  Answer reread(const std::string& nick, const std::string& unicid) const {
    return post("/lumounic.asp", {{"kuladi", nick}, {"unicid", unicid}});
  }
  Answer reg_device(const std::string& nick, const std::string& unicid) const {
    return post("/lumokayitun.asp", {{"kuladi", nick}, {"unicid", unicid}});
  }
  // Same path as reg_device(), with a first result added. The three result fields belong together:
  // the server refuses a registration that brings only some of them.
  Answer reg_device_result(const std::string& nick, const std::string& unicid, int puan, int can, int levels) const {
    return post("/lumokayitun.asp", {{"kuladi", nick},
                                     {"unicid", unicid},
                                     {"puan", std::to_string(puan)},
                                     {"can", std::to_string(can)},
                                     {"levels", std::to_string(levels)}});
  }
  Answer reg_device2(const std::string& nick, const std::string& unicid) const {
    return post("/lumokayitun2.asp", {{"kuladi", nick}, {"unicid", unicid}});
  }
  Answer reg_password(const std::string& nick, const std::string& pw) const {
    return post("/lumokayit.asp", {{"kuladi", nick}, {"sifre", pw}});
  }
  Answer reg_password_result(const std::string& nick, const std::string& pw, int puan, int can, int levels) const {
    return post("/lumokayit2.asp", {{"kuladi", nick},
                                    {"sifre", pw},
                                    {"puan", std::to_string(puan)},
                                    {"can", std::to_string(can)},
                                    {"levels", std::to_string(levels)}});
  }
  // A right password makes a non-empty device the one that may upload from now on, but lookup()
  // still doesn't find the account by it. login_device() is the variant that also binds.
  Answer login(const std::string& nick, const std::string& pw, const std::string& unicid) const {
    return post("/lumogiris.asp", {{"kuladi", nick}, {"sifre", pw}, {"unicid", unicid}});
  }
  // Besides logging in, binds the device to the account for lookup(), unless the identifier is
  // empty or another account already holds it. In those cases the log-in still answers "1".
  Answer login_device(const std::string& nick, const std::string& pw, const std::string& unicid) const {
    return post("/lumogirisun.asp", {{"kuladi", nick}, {"sifre", pw}, {"unicid", unicid}});
  }
  // Reads an account by nickname alone, with neither password nor device. The tests use it to see
  // the stored state without touching which device is trusted.
  Answer cagir(const std::string& nick) const { return post("/lumogiris.asp?cagir=1", {{"kuladi", nick}}); }
  // The nickname field is kulad here, while the other requests send kuladi. With the wrong name
  // the upload would be refused as coming from no known account.
  Answer upload(const std::string& nick, const std::string& unicid, int levels, int puan, int can = 3) const {
    return post("/lumoskorun.asp", {{"kulad", nick},
                                    {"unicid", unicid},
                                    {"levels", std::to_string(levels)},
                                    {"puan", std::to_string(puan)},
                                    {"can", std::to_string(can)}});
  }
  // Uses EXPECT and a plain return, since ASSERT can't be used in a function that returns a value.
  // A failure gives an empty list, so callers check the size before they index a row.
  std::vector<Entry> board() const {
    auto r = get("/lumoboard.xml");
    EXPECT_TRUE(r);
    if (!r) return {};
    EXPECT_EQ(r->status, 200);
    return parse_board(platform::from_cp1254(r->body));
  }

  // Set once in SetUp and kept across restarts; this is what lets a restarted server find the same
  // accounts.
  std::string dir_, db_, log_;
  ServerProcess server_;
};

// ---------- device lookup ----------

TEST_F(GameServer, DeviceLookupFindsTheBoundAccountOnly) {
  // Asked before anything is registered, so the "1" below comes from the registration and not from
  // a lookup that finds whatever it is given.
  EXPECT_EQ(lookup("dev-1")["unicgelen"], "0");
  ASSERT_EQ(reg_device_result("ali", "dev-1", 120, 2, 3)["sonuc"], "1");
  Answer a = lookup("dev-1");
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a["unicgelen"], "1");
  EXPECT_EQ(a["kulad"], "ali");
  EXPECT_EQ(a["puan"], "120");
  EXPECT_EQ(a["levels"], "3");
  EXPECT_EQ(lookup("dev-2")["unicgelen"], "0");
}

TEST_F(GameServer, DeviceLookupWithEmptyOrMissingIdentifierFindsNothing) {
  // This account is what gives the test its point: if an empty identifier were stored and compared
  // like any other, the lookups below would find it. They try an empty value, no field, and a name
  // without an equals sign.
  ASSERT_EQ(reg_device("nodevice", "")["sonuc"], "1");  // an account bound to no device
  EXPECT_EQ(lookup("")["unicgelen"], "0");
  EXPECT_EQ(post_raw("/lumounic.asp", "")["unicgelen"], "0");
  EXPECT_EQ(post_raw("/lumounic.asp", "unicid")["unicgelen"], "0");
}

// ---------- account re-read ----------

TEST_F(GameServer, RereadAnswersTheAccountToItsDevice) {
  ASSERT_EQ(reg_device_result("veli", "dev-v", 55, 4, 2)["sonuc"], "1");
  Answer a = reread("veli", "dev-v");
  EXPECT_EQ(a["sonuc"], "1");
  EXPECT_EQ(a["kulad"], "veli");
  EXPECT_EQ(a["puan"], "55");
  EXPECT_EQ(a["levels"], "2");
  EXPECT_EQ(a["l1"], "55");  // level 1 passed with 55
  // The levels not yet played are answered as "0" and not left out; a missing field would read as
  // the marker and fail.
  for (int i = 2; i <= 8; ++i) EXPECT_EQ(a["l" + std::to_string(i)], "0");
  EXPECT_EQ(reread("veli", "other-device")["sonuc"], "0");
  EXPECT_EQ(reread("veli", "")["sonuc"], "0");
  EXPECT_EQ(reread("nobody", "dev-v")["sonuc"], "0");
  EXPECT_EQ(post("/lumounic.asp", {{"kuladi", "veli"}})["sonuc"], "0");  // unicid missing
  // An account bound to no device is read from any.
  ASSERT_EQ(reg_password("parolali", "pw")["sonuc"], "1");
  EXPECT_EQ(reread("parolali", "")["sonuc"], "1");
  EXPECT_EQ(reread("parolali", "any")["sonuc"], "1");
}

// ---------- score upload ----------

TEST_F(GameServer, UploadRules) {
  ASSERT_EQ(reg_device("oyuncu", "dev-o")["sonuc"], "1");
  // An equal or higher level is taken, a lower one refused. This account goes from 0 to 2 and then
  // to 4, skipping 3, so levels may be jumped over.
  EXPECT_EQ(upload("oyuncu", "dev-o", 2, 100)["sonuc"], "1");
  EXPECT_EQ(reread("oyuncu", "dev-o")["levels"], "2");
  EXPECT_EQ(upload("oyuncu", "dev-o", 4, 300, 1)["sonuc"], "1");
  Answer a = reread("oyuncu", "dev-o");
  EXPECT_EQ(a["levels"], "4");
  EXPECT_EQ(a["puan"], "300");
  EXPECT_EQ(a["can"], "1");
  // An upload's score belongs to the level below the one it names: 100 sent with levels 2 is l1,
  // and 300 sent with levels 4 is l3.
  EXPECT_EQ(a["l1"], "100");
  EXPECT_EQ(a["l3"], "300");

  // Unknown nickname: refused.
  EXPECT_EQ(upload("yok", "dev-o", 5, 400)["sonuc"], "0");
  // A lower level is refused and changes nothing.
  EXPECT_EQ(upload("oyuncu", "dev-o", 3, 999)["sonuc"], "0");
  // Read again after the refusals: the 999 points sent with level 3 must not show up even though
  // the score was higher, because level and score are taken or refused together.
  a = reread("oyuncu", "dev-o");
  EXPECT_EQ(a["levels"], "4");
  EXPECT_EQ(a["puan"], "300");
}

// Nicknames are public (the scoreboard shows them), so an upload must come
// from the device the account trusts: the one it was registered from, the last
// one that logged in with its password, or, for a password account registered
// without a device, the first device that logs in or uploads. Steps run in
// order; a refused one must leave the account as it was.
TEST_F(GameServer, UploadIsTakenOnlyFromTheTrustedDevice) {
  // Five accounts with different starts: one with a device, one registered with an empty id, and
  // three password accounts that trust no device yet. Note that cihazsiz stays closed to uploads,
  // while the password accounts wait for a first device.
  ASSERT_EQ(reg_device("cihazli", "dev-a")["sonuc"], "1");
  ASSERT_EQ(reg_device("cihazsiz", "")["sonuc"], "1");
  ASSERT_EQ(reg_password_result("tally", "pw", 50, 3, 2)["sonuc"], "1");
  ASSERT_EQ(reg_password("girisli", "pw")["sonuc"], "1");
  ASSERT_EQ(reg_password("bosgiris", "pw")["sonuc"], "1");

  enum class Do { upload, login, login_device };
  // One row of the table, run in order against the same accounts. The accepted flag is read for
  // uploads only; a log-in step is expected to succeed in any case.
  struct Step {
    const char* what;
    Do action;
    std::string nick, device;
    bool accepted;
  };
  // Follow tally for the full path: dev-t uploads first and is trusted, the log-in on dev-u takes
  // that trust over, and dev-t is then refused. Moving a row changes what the later ones mean.
  const Step steps[] = {
      {"registered device", Do::upload, "cihazli", "dev-a", true},
      {"another device", Do::upload, "cihazli", "dev-b", false},
      {"empty device id", Do::upload, "cihazli", "", false},
      {"registered with an empty id: empty id", Do::upload, "cihazsiz", "", false},
      {"registered with an empty id: any device", Do::upload, "cihazsiz", "dev-x", false},
      {"no device yet: empty id", Do::upload, "tally", "", false},
      {"no device yet: first device uploads", Do::upload, "tally", "dev-t", true},
      {"then another device", Do::upload, "tally", "dev-u", false},
      {"that device logs in", Do::login, "tally", "dev-u", true},
      {"the logged-in device", Do::upload, "tally", "dev-u", true},
      {"the device before the log-in", Do::upload, "tally", "dev-t", false},
      {"no device yet: first device logs in", Do::login_device, "girisli", "dev-g", true},
      {"then another device", Do::upload, "girisli", "dev-h", false},
      {"the logged-in device", Do::upload, "girisli", "dev-g", true},
      {"log-in with an empty id", Do::login, "bosgiris", "", true},
      {"still trusts no device: empty id", Do::upload, "bosgiris", "", false},
      {"first device uploads", Do::upload, "bosgiris", "dev-z", true},
      {"log-in on a device bound to another account", Do::login_device, "tally", "dev-a", true},
      {"that device", Do::upload, "tally", "dev-a", true},
      {"the other account keeps it", Do::upload, "cihazli", "dev-a", true},
  };
  std::map<std::string, int> level;  // each accepted upload raises the level by one
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what + (" (" + s.nick + ", '" + s.device + "')"));
    if (s.action != Do::upload) {
      Answer a = s.action == Do::login ? login(s.nick, "pw", s.device) : login_device(s.nick, "pw", s.device);
      EXPECT_EQ(a["sonuc"], "1");
      continue;
    }
    // The state is read before and after the upload, so a refused step is checked against what was
    // really stored and not against a guess.
    Answer before = cagir(s.nick);
    // Each upload names a level the account would otherwise accept, so a refusal can only be due
    // to the device. Starting from 2 clears the level tally was registered with: its first try is
    // 3 with 300 points, the next after a success 4 with 400.
    int next = std::max(level[s.nick], 2) + 1;
    EXPECT_EQ(upload(s.nick, s.device, next, 100 * next)["sonuc"], s.accepted ? "1" : "0");
    // Raised only on success. After a refusal the next step tries the same level again, which
    // keeps the levels within the permitted 0 to 9.
    if (s.accepted) level[s.nick] = next;
    Answer after = cagir(s.nick);
    EXPECT_EQ(after["levels"], s.accepted ? std::to_string(next) : before["levels"]);
    EXPECT_EQ(after["puan"], s.accepted ? std::to_string(100 * next) : before["puan"]);
  }
  EXPECT_EQ(lookup("dev-a")["kulad"], "cihazli");  // trust is not the device lookup's binding
  EXPECT_EQ(lookup("dev-t")["unicgelen"], "0");    // an upload binds nothing
}

// A database of the first schema, which knew no trusted device: each account
// trusts the device it is bound to, and a password account bound to none waits
// for its first device.
TEST_F(GameServer, DatabaseOfTheFirstSchemaKeepsItsAccountsAndTrust) {
  // SetUp has already let the server make a database of its present form, so that one is removed,
  // with the server stopped, before the old one is written by hand.
  ASSERT_EQ(server_.stop(), 0);
  std::filesystem::remove(db_);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
  // The table has no column for a trusted device, and user_version is 1. One account has a device
  // and no password, the other a password and no device. The latter's hash is no real one, so it
  // can't log in and gets its device through an upload.
  const char* v1 = R"sql(
    CREATE TABLE accounts (
      id INTEGER PRIMARY KEY, nickname TEXT NOT NULL UNIQUE,
      device TEXT UNIQUE CHECK (device IS NULL OR device <> ''), pwhash TEXT,
      puan INTEGER NOT NULL DEFAULT 0 CHECK (puan >= 0), can INTEGER NOT NULL DEFAULT 4,
      levels INTEGER NOT NULL DEFAULT 0, best INTEGER NOT NULL DEFAULT 0, best_at TEXT,
      created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
    CREATE INDEX accounts_board ON accounts (best DESC, best_at, id) WHERE best > 0;
    CREATE TABLE level_scores (
      account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
      level INTEGER NOT NULL CHECK (level BETWEEN 1 AND 8), score INTEGER NOT NULL,
      at TEXT NOT NULL, PRIMARY KEY (account_id, level)) WITHOUT ROWID;
    INSERT INTO accounts (nickname, device, pwhash, puan, levels, created_at, updated_at)
      VALUES ('eski', 'dev-eski', NULL, 40, 2, 'x', 'x'),
             ('parolali', NULL, '$argon2id$not-a-real-hash', 0, 0, 'x', 'x');
    PRAGMA user_version = 1;
  )sql";
  ASSERT_EQ(sqlite3_exec(db, v1, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Closed before the start, so the server doesn't meet a second open connection while it upgrades
  // the file.
  sqlite3_close(db);
  start();

  EXPECT_EQ(lookup("dev-eski")["puan"], "40");
  EXPECT_EQ(upload("eski", "dev-other", 3, 50)["sonuc"], "0");
  EXPECT_EQ(upload("eski", "dev-eski", 3, 50)["sonuc"], "1");
  // The first upload settles the trust on dev-p, which is why dev-q is refused although its level
  // is higher. The upload after the restart shows that this choice was written to the file.
  EXPECT_EQ(upload("parolali", "dev-p", 2, 10)["sonuc"], "1");
  EXPECT_EQ(upload("parolali", "dev-q", 3, 20)["sonuc"], "0");
  restart(SIGTERM);  // opens the upgraded file as it is
  EXPECT_EQ(upload("parolali", "dev-p", 3, 20)["sonuc"], "1");
  EXPECT_EQ(cagir("eski")["levels"], "3");
}

TEST_F(GameServer, UploadWithBadFieldsIsRefused) {
  ASSERT_EQ(reg_device("sayi", "dev-s")["sonuc"], "1");
  // Nickname and device are right in each call, so a refusal comes from the number under test and
  // not from the sender.
  auto up = [&](const std::string& levels, const std::string& puan, const std::string& can) {
    return post("/lumoskorun.asp",
                {{"kulad", "sayi"}, {"unicid", "dev-s"}, {"levels", levels}, {"puan", puan}, {"can", can}})["sonuc"];
  };
  EXPECT_EQ(up("-1", "10", "1"), "0");
  EXPECT_EQ(up("2", "-10", "1"), "0");
  EXPECT_EQ(up("2", "10.5", "1"), "0");
  EXPECT_EQ(up("2", "abc", "1"), "0");
  EXPECT_EQ(up("2", "", "1"), "0");
  // Twenty digits, more than a 64-bit integer holds. It has to be refused, not cut down to some
  // number that fits.
  EXPECT_EQ(up("2", "99999999999999999999", "1"), "0");
  EXPECT_EQ(up("10", "10", "1"), "0");  // levels run 0..9
  EXPECT_EQ(up("2", "10", "x"), "0");
  EXPECT_EQ(post("/lumoskorun.asp", {{"kulad", "sayi"}, {"unicid", "dev-s"}, {"levels", "2"}})["sonuc"], "0");
  // Still 0, so none of the refused uploads stored a part of itself. The good one below proves
  // that the account could have taken a result all along.
  EXPECT_EQ(reread("sayi", "dev-s")["levels"], "0");
  EXPECT_EQ(up("2", "10", "1"), "1");
}

// ---------- lumokayitun.asp ----------

TEST_F(GameServer, RegistrationByNicknameWithoutResult) {
  // Registers without a result, after which the account exists with score and level 0.
  Answer a = reg_device("yeni", "dev-y");
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a["sonuc"], "1");
  Answer r = reread("yeni", "dev-y");
  EXPECT_EQ(r["puan"], "0");
  EXPECT_EQ(r["levels"], "0");
  // The table lists no "taken" code for this path: a taken nickname is "0".
  EXPECT_EQ(reg_device("yeni", "dev-other")["sonuc"], "0");
  // A device binds to at most one account.
  EXPECT_EQ(reg_device("ikinci", "dev-y")["sonuc"], "0");
  // The refused attempts to take the nickname or the device must leave the first account in place.
  EXPECT_EQ(lookup("dev-y")["kulad"], "yeni");
  // Empty, missing or too long nickname.
  EXPECT_EQ(reg_device("", "dev-e")["sonuc"], "0");
  EXPECT_EQ(post("/lumokayitun.asp", {{"unicid", "dev-e"}})["sonuc"], "0");
  EXPECT_EQ(post("/lumokayitun.asp", {{"kuladi", "x"}})["sonuc"], "0");
  // A nickname may be 32 letters long, and 33 are refused. The second call reuses dev-e, which was
  // sent with several refused names, so its success also shows that a refused registration doesn't
  // hold on to the device.
  EXPECT_EQ(reg_device(std::string(33, 'a'), "dev-e")["sonuc"], "0");
  EXPECT_EQ(reg_device(std::string(32, 'a'), "dev-e")["sonuc"], "1");
  EXPECT_EQ(reg_device("uzun", std::string(500, 'd'))["sonuc"], "0");
}

TEST_F(GameServer, RegistrationByNicknameWithLevelOneResult) {
  EXPECT_EQ(reg_device_result("birinci", "dev-b", 85, 3, 2)["sonuc"], "1");
  Answer r = reread("birinci", "dev-b");
  EXPECT_EQ(r["puan"], "85");
  EXPECT_EQ(r["levels"], "2");
  EXPECT_EQ(r["l1"], "85");
  EXPECT_EQ(lookup("dev-b")["puan"], "85");
  // Half a result is malformed.
  EXPECT_EQ(post("/lumokayitun.asp", {{"kuladi", "yarim"}, {"unicid", "dev-h"}, {"puan", "5"}})["sonuc"], "0");
  // The fields are complete this time, but level 77 is outside 0 to 9. The nickname must stay
  // unknown, since an account without its result would lock the player out of registering again.
  EXPECT_EQ(reg_device_result("yarim", "dev-h", 5, 3, 77)["sonuc"], "0");
  EXPECT_EQ(reread("yarim", "dev-h")["sonuc"], "0");                         // nothing was stored
  EXPECT_EQ(reg_device_result("birinci", "dev-c", 85, 3, 2)["sonuc"], "0");  // taken
}

// ---------- lumokayitun2.asp ----------

TEST_F(GameServer, RegistrationByNicknameWithTakenCode) {
  EXPECT_EQ(reg_device2("kayit2", "dev-k")["sonuc"], "1");
  EXPECT_EQ(reread("kayit2", "dev-k")["levels"], "0");
  // Here the two conflicts have different codes: a taken nickname answers "2", a device already
  // bound answers "0". On the path without the 2 in its name both answer "0".
  EXPECT_EQ(reg_device2("kayit2", "dev-l")["sonuc"], "2");
  EXPECT_EQ(reg_device2("baska", "dev-k")["sonuc"], "0");  // device already bound
  EXPECT_EQ(reg_device2("", "dev-m")["sonuc"], "0");
  EXPECT_EQ(post("/lumokayitun2.asp", {{"kuladi", "eksik"}})["sonuc"], "0");
}

// ---------- password registration ----------

TEST_F(GameServer, PasswordRegistration) {
  EXPECT_EQ(reg_password("sifreli", "gizli")["sonuc"], "1");
  EXPECT_EQ(reg_password("sifreli", "baska")["sonuc"], "2");
  EXPECT_EQ(reg_device2("sifreli", "dev-q")["sonuc"], "2");  // one name space for all accounts
  EXPECT_EQ(reg_password("bos", "")["sonuc"], "0");
  EXPECT_EQ(post("/lumokayit.asp", {{"kuladi", "eksik"}})["sonuc"], "0");
  EXPECT_EQ(reg_password("", "pw")["sonuc"], "0");
  // The limit for a password is 128 letters. The same nickname is used for both calls, so the
  // second would answer "2" if the refused one had left an account behind.
  EXPECT_EQ(reg_password("uzunsifre", std::string(129, 'p'))["sonuc"], "0");
  EXPECT_EQ(reg_password("uzunsifre", std::string(128, 'p'))["sonuc"], "1");
}

TEST_F(GameServer, PasswordRegistrationWithResultAndRereadByNickname) {
  EXPECT_EQ(reg_password_result("tally", "pw1", 140, 2, 2)["sonuc"], "1");
  // Repeating the very same registration, password included, still counts as taken; it isn't
  // treated as a log-in.
  EXPECT_EQ(reg_password_result("tally", "pw1", 140, 2, 2)["sonuc"], "2");
  EXPECT_EQ(post("/lumokayit2.asp", {{"kuladi", "noresult"}, {"sifre", "pw"}})["sonuc"], "0");
  // Level 12 is out of range, and that refuses the registration as a whole.
  EXPECT_EQ(reg_password_result("badresult", "pw", 1, 1, 12)["sonuc"], "0");

  Answer c = cagir("tally");  // the re-read by nickname
  EXPECT_EQ(c["sonuc"], "1");
  EXPECT_EQ(c["puan"], "140");
  EXPECT_EQ(c["levels"], "2");
  EXPECT_EQ(c["l1"], "140");
  EXPECT_EQ(c["l8"], "0");
  EXPECT_EQ(cagir("nobody")["sonuc"], "0");
  EXPECT_EQ(cagir("")["sonuc"], "0");
  EXPECT_EQ(post("/lumogiris.asp?cagir=1", {})["sonuc"], "0");
  // cagir=1 counts only in the query: in the body it is a log-in without password.
  EXPECT_EQ(post("/lumogiris.asp", {{"kuladi", "tally"}, {"cagir", "1"}})["sonuc"], "0");
}

// ---------- log-in ----------

TEST_F(GameServer, PasswordLogIn) {
  ASSERT_EQ(reg_password_result("giren", "dogru", 200, 3, 2)["sonuc"], "1");
  // An upload from a device seen for the first time is accepted, as a password account without a
  // device trusts the first one. The log-in below must then answer the uploaded values, 260 points
  // and level 3, not the registered ones.
  ASSERT_EQ(upload("giren", "dev-ilk", 3, 260, 1)["sonuc"], "1");
  Answer a = login("giren", "dogru", "");
  EXPECT_EQ(a["sonuc"], "1");
  EXPECT_EQ(a["puan"], "260");
  EXPECT_EQ(a["can"], "1");
  EXPECT_EQ(a["levels"], "3");
  EXPECT_EQ(login("giren", "yanlis", "")["sonuc"], "0");
  EXPECT_EQ(login("giren", "", "")["sonuc"], "0");
  EXPECT_EQ(login("giren", "DOGRU", "")["sonuc"], "0");
  EXPECT_EQ(login("", "", "")["sonuc"], "0");
  EXPECT_EQ(login("kimse", "dogru", "")["sonuc"], "0");
  EXPECT_EQ(post("/lumogiris.asp", {{"kuladi", "giren"}, {"unicid", ""}})["sonuc"], "0");
  // lumogiris.asp does not bind the device.
  EXPECT_EQ(login("giren", "dogru", "dev-g")["sonuc"], "1");
  EXPECT_EQ(lookup("dev-g")["unicgelen"], "0");
  // A device account has no password: no log-in with one.
  ASSERT_EQ(reg_device("cihazli", "dev-c")["sonuc"], "1");
  // An account without a hash must refuse the empty password too, even from its own device.
  EXPECT_EQ(login("cihazli", "", "dev-c")["sonuc"], "0");
  EXPECT_EQ(login_device("cihazli", "x", "dev-c")["sonuc"], "0");
}

TEST_F(GameServer, LogInWithDeviceBindsTheDevice) {
  ASSERT_EQ(reg_password_result("telefon", "pw", 90, 4, 2)["sonuc"], "1");
  // Tried before the right password, so the lookup below can show that a failed log-in binds
  // nothing.
  EXPECT_EQ(login_device("telefon", "yanlis", "dev-t")["sonuc"], "0");
  EXPECT_EQ(login_device("telefon", "", "dev-t")["sonuc"], "0");
  EXPECT_EQ(lookup("dev-t")["unicgelen"], "0");
  Answer a = login_device("telefon", "pw", "dev-t");
  EXPECT_EQ(a["sonuc"], "1");
  EXPECT_EQ(a["puan"], "90");
  EXPECT_EQ(a["can"], "4");
  EXPECT_EQ(a["levels"], "2");
  EXPECT_EQ(lookup("dev-t")["kulad"], "telefon");
  // Now bound: uploads only from that device.
  EXPECT_EQ(upload("telefon", "", 3, 100)["sonuc"], "0");
  EXPECT_EQ(upload("telefon", "dev-t", 3, 100)["sonuc"], "1");
  // The password moves the account to a new phone.
  EXPECT_EQ(login_device("telefon", "pw", "dev-new")["sonuc"], "1");
  // Binding moves, it doesn't add up: as soon as dev-new is bound, the lookup of dev-t finds no
  // account.
  EXPECT_EQ(lookup("dev-new")["kulad"], "telefon");
  EXPECT_EQ(lookup("dev-t")["unicgelen"], "0");
  // A device bound to another account keeps it; the log-in itself succeeds.
  ASSERT_EQ(reg_device("digeri", "dev-d")["sonuc"], "1");
  EXPECT_EQ(login_device("telefon", "pw", "dev-d")["sonuc"], "1");
  EXPECT_EQ(lookup("dev-d")["kulad"], "digeri");
  EXPECT_EQ(lookup("dev-new")["kulad"], "telefon");
  // An empty device identifier binds nothing.
  EXPECT_EQ(login_device("telefon", "pw", "")["sonuc"], "1");
  EXPECT_EQ(lookup("dev-new")["kulad"], "telefon");
}

// ---------- scoreboards ----------

TEST_F(GameServer, EmptyScoreboard) {
  Answer c = decode(get("/lumobord.asp"));
  EXPECT_EQ(c.status, 200);
  // An empty board is a success with a count of zero; the code "0" would mean that the request
  // failed.
  EXPECT_EQ(c["sonuc"], "1");
  EXPECT_EQ(c["sayi"], "0");
  EXPECT_TRUE(board().empty());
  auto page = get("/lumopuan.asp");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
}

TEST_F(GameServer, ScoreboardHoldsTheTenBestHighestFirst) {
  for (int i = 0; i < 14; ++i) {
    std::string nick = "p" + std::to_string(i);
    // The scores are spread by (i * 37) % 100, which repeats only after 100 steps, so the fourteen
    // differ: p0 gets 10, p1 47, p2 84, p3 21. Without ties the order is fully determined.
    ASSERT_EQ(reg_device_result(nick, "d" + std::to_string(i), 10 + (i * 37) % 100, 3, 2)["sonuc"], "1");
  }
  ASSERT_EQ(reg_device("sifirci", "d-zero")["sonuc"], "1");  // no score: not listed
  Answer c = decode(get("/lumobord.asp"));
  EXPECT_EQ(c["sonuc"], "1");
  EXPECT_EQ(c["sayi"], "10");
  auto rows = board();
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(std::to_string(rows.size()), c["sayi"]);
  std::regex date(R"(\d\d\.\d\d\.\d\d\d\d)");
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].kulad.substr(0, 1), "p");
    EXPECT_TRUE(std::regex_match(rows[i].tarih, date)) << rows[i].tarih;
    if (i > 0) {
      EXPECT_GE(std::stoi(rows[i - 1].skor), std::stoi(rows[i].skor));
    }
  }
  // Exactly the ten best of the fourteen, each with its own nickname.
  std::vector<std::pair<int, std::string>> want;
  // The same formula again, sorted from the highest. It begins with 106 for p8 and 95 for p5, and
  // the tenth is 43 for p9; the 32, 21, 17 and 10 below it must be missing from the board.
  for (int i = 0; i < 14; ++i) want.emplace_back(10 + (i * 37) % 100, "p" + std::to_string(i));
  std::sort(want.begin(), want.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].skor, std::to_string(want[i].first)) << i;
    EXPECT_EQ(rows[i].kulad, want[i].second) << i;
  }
  // The full list has all fourteen.
  auto page = get("/lumopuan.asp");
  ASSERT_TRUE(page);
  std::string html = platform::from_cp1254(page->body);
  for (int i = 0; i < 14; ++i) EXPECT_NE(html.find("<td>p" + std::to_string(i) + "</td>"), std::string::npos) << i;
  EXPECT_EQ(html.find("sifirci"), std::string::npos);

  // An upload moves a player up.
  ASSERT_EQ(upload("p0", "d0", 3, 5000)["sonuc"], "1");
  // Until now p0 held 10, the lowest score of the fourteen, and wasn't on the board. The upload
  // has to bring it in at the top.
  rows = board();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].kulad, "p0");
  EXPECT_EQ(rows[0].skor, "5000");
}

TEST_F(GameServer, ScoreboardCountMatchesFewRows) {
  // The lower score is registered first, so the order checked below can't come from the order of
  // registration. Device and password accounts share the board.
  ASSERT_EQ(reg_device_result("a1", "x1", 30, 3, 2)["sonuc"], "1");
  ASSERT_EQ(reg_password_result("a2", "pw", 40, 3, 2)["sonuc"], "1");
  EXPECT_EQ(decode(get("/lumobord.asp"))["sayi"], "2");
  auto rows = board();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].kulad, "a2");
  EXPECT_EQ(rows[1].kulad, "a1");
}

// ---------- text: windows-1254 ----------

TEST_F(GameServer, TurkishNicknameRoundTripInWindows1254) {
  const std::string nick = "Şükrü Çağlayan ığİÖ";  // UTF-8 here, windows-1254 on the wire
  const std::string pw = "şifreĞÜ";
  std::string wire = platform::to_cp1254(nick);
  // The same name takes 28 bytes in UTF-8, because nine of its letters need two bytes each. A size
  // of 19 shows that the conversion took place before anything is sent.
  ASSERT_EQ(wire.size(), 19u);  // one byte a letter
  ASSERT_EQ(reg_password_result(nick, pw, 321, 3, 2)["sonuc"], "1");
  EXPECT_EQ(reg_password(nick, "x")["sonuc"], "2");
  Answer a = login(nick, pw, "");
  EXPECT_EQ(a["sonuc"], "1");
  EXPECT_EQ(a["kulad"], nick);
  // The answer itself is windows-1254 bytes, URL-encoded (Ş is 0xDE).
  EXPECT_NE(a.raw.find("kulad=%DE%FCkr%FC+%C7a%F0layan+%FD%F0%DD%D6"), std::string::npos) << a.raw;

  ASSERT_EQ(reg_device_result("Gülşen", "cihaz-ş", 50, 3, 2)["sonuc"], "1");
  EXPECT_EQ(lookup("cihaz-ş")["kulad"], "Gülşen");
  EXPECT_EQ(reread("Gülşen", "cihaz-ş")["sonuc"], "1");
  EXPECT_EQ(upload("Gülşen", "cihaz-ş", 3, 70)["sonuc"], "1");

  auto xml = get("/lumoboard.xml");
  ASSERT_TRUE(xml);
  EXPECT_NE(xml->get_header_value("Content-Type").find("windows-1254"), std::string::npos);
  // The XML carries the bytes themselves, while the form answers carry them as percent escapes, so
  // the converted name is searched for as it is.
  EXPECT_NE(xml->body.find(wire), std::string::npos);  // raw windows-1254 bytes
  EXPECT_NE(xml->body.find("encoding=\"windows-1254\""), std::string::npos);
  auto rows = parse_board(platform::from_cp1254(xml->body));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].kulad, nick);
  EXPECT_EQ(rows[1].kulad, "Gülşen");
  auto page = get("/lumopuan.asp");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find(wire), std::string::npos);

  // The database keeps UTF-8.
  sqlite3* db = nullptr;
  // Opened read-only beside the running server, so the check can't change what it looks at. The
  // nickname is bound as UTF-8, and the count is 1 only if the server converted it before storing.
  ASSERT_EQ(sqlite3_open_v2(db_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM accounts WHERE nickname = ?1", -1, &st, nullptr), SQLITE_OK);
  sqlite3_bind_text(st, 1, nick.c_str(), -1, SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 1);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(GameServer, BytesOutsideTheCodePageOrControlsAreRefused) {
  // 0x81 is undefined in windows-1254; 0x01 and 0x7F are controls.
  EXPECT_EQ(post_raw("/lumokayitun.asp", "kuladi=a%81b&unicid=d1")["sonuc"], "0");
  EXPECT_EQ(post_raw("/lumokayitun.asp", "kuladi=a%01b&unicid=d1")["sonuc"], "0");
  EXPECT_EQ(post_raw("/lumokayitun.asp", "kuladi=a%7Fb&unicid=d1")["sonuc"], "0");
  EXPECT_EQ(post_raw("/lumokayitun.asp", "kuladi=a%0Ab&unicid=d1")["sonuc"], "0");
  EXPECT_EQ(post_raw("/lumokayitun.asp", "kuladi=ab&unicid=d%00")["sonuc"], "0");
  // The same nickname and device with the odd bytes taken out. Its success shows that the bytes
  // caused the refusals above and that none of those requests had already bound d1.
  EXPECT_EQ(post_raw("/lumokayitun.asp", "kuladi=ab&unicid=d1")["sonuc"], "1");
}

// ---------- safety ----------

TEST_F(GameServer, InjectionAttemptsAreStoredAsPlainText) {
  // These strings would change an SQL statement or a page if they were pasted into it. They have
  // to be stored and compared letter by letter, and come back unchanged.
  const std::string nick = "x'); DROP TABLE accounts;--";
  const std::string nick2 = "<b>&amp;\"q\"</b>'";
  const std::string dev = "d' OR '1'='1";
  const std::string pw = "' OR '1'='1' --";
  ASSERT_EQ(reg_device_result(nick, dev, 77, 3, 2)["sonuc"], "1");
  ASSERT_EQ(reg_password_result(nick2, pw, 66, 3, 2)["sonuc"], "1");
  ASSERT_EQ(reg_device2("%' --", "dev%")["sonuc"], "1");

  EXPECT_EQ(lookup(dev)["kulad"], nick);
  EXPECT_EQ(lookup("d")["unicgelen"], "0");
  // With a pattern match the percent sign would find "dev%" and the other devices as well.
  // Identifiers are compared whole, which is also why "d" alone finds nothing.
  EXPECT_EQ(lookup("%")["unicgelen"], "0");
  EXPECT_EQ(reread(nick, dev)["sonuc"], "1");
  EXPECT_EQ(upload(nick, dev, 3, 88)["sonuc"], "1");
  EXPECT_EQ(login(nick2, pw, "")["kulad"], nick2);
  EXPECT_EQ(login_device(nick2, pw, "' OR 1=1 --")["sonuc"], "1");
  EXPECT_EQ(lookup("' OR 1=1 --")["kulad"], nick2);
  EXPECT_EQ(login(nick2, "' OR '1'='1", "")["sonuc"], "0");
  EXPECT_EQ(login("' OR '1'='1", "' OR '1'='1", "")["sonuc"], "0");
  EXPECT_EQ(cagir("' OR '1'='1")["sonuc"], "0");
  EXPECT_EQ(cagir("%")["sonuc"], "0");
  EXPECT_EQ(upload("' OR '1'='1", dev, 5, 1)["sonuc"], "0");

  // Escaped in the XML and in the HTML page.
  auto xml = get("/lumoboard.xml");
  ASSERT_TRUE(xml);
  EXPECT_EQ(xml->body.find("<b>"), std::string::npos);
  // The nickname itself contains the text "&amp;", so its ampersand is escaped once more and
  // appears as "&amp;amp;". parse_board undoes exactly one level and must return the original. The
  // HTML page writes the apostrophe as a number, the XML as a named entity.
  EXPECT_NE(xml->body.find("&lt;b&gt;&amp;amp;&quot;q&quot;&lt;/b&gt;&apos;"), std::string::npos);
  auto rows = parse_board(platform::from_cp1254(xml->body));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].kulad, nick);
  EXPECT_EQ(rows[1].kulad, nick2);
  auto page = get("/lumopuan.asp");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->body.find("<b>"), std::string::npos);
  EXPECT_NE(page->body.find("&lt;b&gt;&amp;amp;&quot;q&quot;&lt;/b&gt;&#39;"), std::string::npos);
  EXPECT_NE(page->body.find("x&#39;); DROP TABLE accounts;--"), std::string::npos);

  // Three accounts were registered, but the third brought no score and isn't counted.
  EXPECT_EQ(decode(get("/lumobord.asp"))["sayi"], "2");
}

TEST_F(GameServer, PasswordsAreStoredOnlyAsSaltedHashesAndNeverLogged) {
  const std::string pw = "CokGizliParola123";
  ASSERT_EQ(reg_password("hashli", pw)["sonuc"], "1");
  // A second account with the same password: with a salt of its own its hash must differ from the
  // first, which is checked below.
  ASSERT_EQ(reg_password("hashli2", pw)["sonuc"], "1");
  ASSERT_EQ(login("hashli", pw, "")["sonuc"], "1");
  ASSERT_EQ(login("hashli", pw + "x", "")["sonuc"], "0");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT pwhash FROM accounts ORDER BY id", -1, &st, nullptr), SQLITE_OK);
  std::vector<std::string> hashes;
  while (sqlite3_step(st) == SQLITE_ROW) hashes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  ASSERT_EQ(hashes.size(), 2u);
  for (const auto& h : hashes) {
    // Checks the start of the stored text, which names the hash algorithm.
    EXPECT_EQ(h.rfind("$argon2id$", 0), 0u) << h;
    EXPECT_EQ(h.find(pw), std::string::npos);
  }
  EXPECT_NE(hashes[0], hashes[1]);  // salted
  // The server is stopped first, so the log is complete when it is read.
  ASSERT_EQ(server_.stop(), 0);
  std::string log = read_file(log_);
  // Proves that requests were logged at all; otherwise an empty log would pass the search for the
  // password below.
  EXPECT_NE(log.find("/lumokayit.asp"), std::string::npos);  // --verbose logged the requests
  EXPECT_EQ(log.find(pw), std::string::npos);
  // Goes over what is left in the directory, the database included, so the password may not turn
  // up in a file this test doesn't know by name.
  for (const auto& path : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(read_file(path.path()).find(pw), std::string::npos) << path.path();
}

TEST_F(GameServer, MalformedRequestsGetAFailureCodeAndNeverACrash) {
  const char* paths[] = {"/lumounic.asp",     "/lumoskorun.asp",        "/lumokayitun.asp",
                         "/lumokayitun2.asp", "/lumokayit.asp",         "/lumokayit2.asp",
                         "/lumogiris.asp",    "/lumogiris.asp?cagir=1", "/lumogirisun.asp"};
  std::string binary;
  // Holds each byte value once, including zero and the bytes that windows-1254 leaves undefined.
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  const std::string bodies[] = {"",
                                "&&&",
                                "===",
                                "%",
                                "%zz=%zz",
                                "kuladi",
                                "kuladi=&unicid=&sifre=&puan=&can=&levels=",
                                binary,
                                "kuladi=a&kuladi=&unicid=%",
                                std::string(4000, '&')};
  for (const char* p : paths) {
    for (const auto& b : bodies) {
      Answer a = post_raw(p, b);
      EXPECT_EQ(a.status, 200) << p;
      // The lookup path reports in unicgelen until the body mentions kuladi, which turns it into a
      // re-read that reports in sonuc. The body "%" therefore is judged by the first, the body
      // "kuladi" by the second.
      std::string code =
          std::string(p) == "/lumounic.asp" && b.find("kuladi") == std::string::npos ? a["unicgelen"] : a["sonuc"];
      EXPECT_EQ(code, "0") << p << " body " << b.substr(0, 40);
    }
  }
  // A body over the cap is refused by status; the server lives on.
  auto big = client()->Post("/lumokayitun.asp",
                            "kuladi=" + std::string(20000, 'a') + "&unicid=", "application/x-www-form-urlencoded");
  ASSERT_TRUE(big);
  // An oversized body is turned away with an HTTP status and gets no result code, unlike the
  // malformed bodies above.
  EXPECT_EQ(big->status, 413);
  // Other methods and unknown paths.
  auto g = get("/lumokayit.asp");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->status, 404);
  auto u = get("/nothing.asp");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->status, 404);
  auto root = get("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->status, 200);
  // Still serving.
  EXPECT_EQ(reg_device("hala", "dev-h")["sonuc"], "1");
  EXPECT_EQ(lookup("dev-h")["unicgelen"], "1");
}

TEST_F(GameServer, BodyCapIsTheDocumentedOne) {
  constexpr size_t kCap = 8192;  // docs/gameserver.md
  // Fills the form up to an exact size with a pad field the server doesn't use. For "tam" the
  // start is 30 bytes long, so 8162 letters make 8192. The size must not be below the length of
  // the start, as the subtraction is unsigned and would wrap.
  auto form_of_size = [](const std::string& nick, size_t size) {
    std::string body = "kuladi=" + nick + "&unicid=dev-" + nick + "&pad=";
    return body + std::string(size - body.size(), 'p');
  };
  Answer at_cap = post_raw("/lumokayitun.asp", form_of_size("tam", kCap));
  EXPECT_EQ(at_cap.status, 200);
  EXPECT_EQ(at_cap["sonuc"], "1");
  // One byte more than the cap. The lookup at the end shows that no account was made from the
  // refused body, although its first fields were complete.
  Answer over = post_raw("/lumokayitun.asp", form_of_size("fazla", kCap + 1));
  EXPECT_EQ(over.status, 413);
  EXPECT_EQ(lookup("dev-tam")["kulad"], "tam");
  EXPECT_EQ(lookup("dev-fazla")["unicgelen"], "0");
}

// A TCP connection to the server that sends what it is given, as slowly as it likes.
class RawConnection {
 public:
  explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connection leaves fd_ at -1. send_byte then returns false, and closed_by_server
    // returns false too, because the server closed nothing.
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) close();
  }
  ~RawConnection() { close(); }
  // MSG_NOSIGNAL turns a write to a closed connection into a failed send, which the callers take
  // as being cut off, instead of a signal that ends the program.
  bool send_byte(char c) { return fd_ >= 0 && ::send(fd_, &c, 1, MSG_NOSIGNAL) == 1; }
  // True when the server has closed the connection (whatever it sent before).
  bool closed_by_server(std::chrono::milliseconds within) {
    auto until = std::chrono::steady_clock::now() + within;
    char buf[512];
    while (fd_ >= 0 && std::chrono::steady_clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      // Waits in slices of 50 ms so that the deadline is looked at again between them. A time-out
      // or an interrupted wait just goes round once more.
      if (::poll(&p, 1, 50) <= 0) continue;
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      // Zero means the server closed the connection in order, a negative value that it broke off;
      // both count. Data that arrives is thrown away and the wait goes on.
      if (n <= 0) return true;
    }
    return false;
  }

 private:
  void close() {
    if (fd_ >= 0) ::close(fd_);
    // Resetting it keeps the destructor from closing the same number twice, which could hit a
    // descriptor opened in the meantime.
    fd_ = -1;
  }
  int fd_;
};

// Clients that trickle a request, or open a connection and say nothing, are
// cut off at the time limits, and meanwhile a normal request is still answered
// although they outnumber the workers.
TEST_F(GameServer, SlowClientsAreCutOffAndOthersAreServed) {
  ASSERT_EQ(server_.stop(), 0);
  // Four workers and limits of 300 ms, small enough to be reached quickly. The limit of three
  // requests per connection serves the last part of the test.
  start({"--fast-hash", "--threads", "4", "--request-timeout", "300", "--idle-timeout", "300", "--keep-alive-requests",
         "3"});
  // This text is 49 bytes long and lacks the blank line that ends the headers. At 50 ms a byte it
  // takes about two and a half seconds, far beyond the 300 ms limit, and it never becomes a
  // complete request.
  const std::string head = "POST /lumokayitun.asp HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  // Six of these and four silent connections make ten clients for four workers.
  constexpr int kTricklers = 6;
  std::atomic<int> cut_off{0};
  std::vector<std::thread> tricklers;
  for (int i = 0; i < kTricklers; ++i) {
    tricklers.emplace_back([&] {
      RawConnection c(server_.port());
      // One byte every 50 ms: each arrives well within any per-read time-out.
      for (char ch : head) {
        // The wait for a close is also the pause between two bytes. A client that gets through the
        // whole text without being cut off isn't counted, and the total at the end then falls
        // short.
        if (!c.send_byte(ch) || c.closed_by_server(std::chrono::milliseconds(50))) {
          ++cut_off;
          return;
        }
      }
    });
  }
  std::vector<std::unique_ptr<RawConnection>> silent;
  for (int i = 0; i < 4; ++i) silent.push_back(std::make_unique<RawConnection>(server_.port()));

  // Gives the slow clients time to connect, so that the request below really meets a server that
  // is busy with them.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(reg_device("sabirsiz", "dev-s")["sonuc"], "1");
  for (auto& c : silent) EXPECT_TRUE(c->closed_by_server(std::chrono::seconds(10)));
  for (auto& t : tricklers) t.join();
  EXPECT_EQ(cut_off.load(), kTricklers);

  // A kept-alive connection answers three requests, the last with "close".
  httplib::Client cli("127.0.0.1", server_.port());
  cli.set_keep_alive(true);
  // One client for the three requests, unlike post(), which connects anew for each. The count
  // starts on this connection, so the third is the last allowed and announces the close; the first
  // two carry no Connection header.
  for (int i = 1; i <= 3; ++i) {
    auto r = cli.Post("/lumounic.asp", "unicid=dev-s", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r) << i;
    EXPECT_EQ(r->get_header_value("Connection"), i == 3 ? "close" : "") << i;
  }
}

// ---------- persistence ----------

TEST_F(GameServer, RestartKeepsEveryAccount) {
  ASSERT_EQ(reg_device("r1", "dev-r1")["sonuc"], "1");
  ASSERT_EQ(reg_device_result("r2", "dev-r2", 70, 3, 2)["sonuc"], "1");
  ASSERT_EQ(reg_device2("r3", "dev-r3")["sonuc"], "1");
  ASSERT_EQ(reg_password("r4", "pw4")["sonuc"], "1");
  ASSERT_EQ(reg_password_result("r5", "pw5", 90, 2, 2)["sonuc"], "1");
  ASSERT_EQ(login_device("r5", "pw5", "dev-r5")["sonuc"], "1");
  ASSERT_EQ(upload("r2", "dev-r2", 5, 400)["sonuc"], "1");

  // Run before and after the restart with the same expectations. It must not change what it
  // checks: its log-ins use an empty device, and its registration of r1 is refused as taken.
  auto check = [&] {
    EXPECT_EQ(lookup("dev-r1")["kulad"], "r1");
    Answer r2 = lookup("dev-r2");
    EXPECT_EQ(r2["kulad"], "r2");
    EXPECT_EQ(r2["puan"], "400");
    EXPECT_EQ(r2["levels"], "5");
    EXPECT_EQ(reread("r2", "dev-r2")["l1"], "70");
    EXPECT_EQ(reread("r2", "dev-r2")["l4"], "400");
    EXPECT_EQ(lookup("dev-r3")["kulad"], "r3");
    EXPECT_EQ(login("r4", "pw4", "")["sonuc"], "1");
    EXPECT_EQ(login("r4", "bad", "")["sonuc"], "0");
    EXPECT_EQ(lookup("dev-r5")["kulad"], "r5");
    EXPECT_EQ(login("r5", "pw5", "")["levels"], "2");
    EXPECT_EQ(reg_password("r1", "x")["sonuc"], "2");
    // Only r2 and r5 have a score, so the board counts two of the five accounts.
    EXPECT_EQ(decode(get("/lumobord.asp"))["sayi"], "2");
  };
  check();
  restart(SIGTERM);  // clean stop
  check();
  // A fresh change right before the kill. Once "1" has been answered the result must be in the
  // file, since the server gets no chance to write anything afterwards.
  ASSERT_EQ(upload("r2", "dev-r2", 6, 500)["sonuc"], "1");
  restart(SIGKILL);  // a crash: every answered request was committed
  EXPECT_EQ(lookup("dev-r2")["puan"], "500");
  EXPECT_EQ(lookup("dev-r1")["kulad"], "r1");
  EXPECT_EQ(login("r4", "pw4", "")["sonuc"], "1");
}

// ---------- concurrency ----------

TEST_F(GameServer, ConcurrentUploadsLoseNothing) {
  constexpr int kClients = 32;
  constexpr int kRounds = 25;
  // One device account per client, and one password account that all upload to:
  // the first device to reach it is the one it trusts.
  for (int c = 0; c < kClients; ++c)
    ASSERT_EQ(reg_device("c" + std::to_string(c), "dev-c" + std::to_string(c))["sonuc"], "1");
  ASSERT_EQ(reg_password("shared", "pw")["sonuc"], "1");

  std::atomic<int> failures{0};
  std::atomic<int> shared_max{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client cli("127.0.0.1", server_.port());
      cli.set_read_timeout(30);
      // Seeded with the client's number, so each thread sends the same levels in each run; only
      // the way the threads interleave differs.
      std::mt19937 rng(static_cast<unsigned>(c));
      std::string nick = "c" + std::to_string(c), dev = "dev-c" + std::to_string(c);
      for (int r = 0; r < kRounds; ++r) {
        // Own account: levels rise 2..9 then stay at 9; the score rises each round.
        int levels = std::min(9, 2 + r);
        std::string body = platform::encode_form({{"kulad", nick},
                                                  {"unicid", dev},
                                                  {"levels", std::to_string(levels)},
                                                  {"puan", std::to_string(100 * (r + 1))},
                                                  {"can", "2"}});
        auto res = cli.Post("/lumoskorun.asp", body, "application/x-www-form-urlencoded");
        // Each upload to the own account must succeed: the level never falls, and from the eighth
        // round on, 9 is sent again, which is accepted as an equal level.
        if (!res || res->body != "sonuc=1") ++failures;
        // Shared account: random levels; each accepted one must never be undone.
        int lv = static_cast<int>(rng() % 10);
        body = platform::encode_form({{"kulad", "shared"},
                                      {"unicid", dev},
                                      {"levels", std::to_string(lv)},
                                      {"puan", std::to_string(lv * 10)},
                                      {"can", "1"}});
        res = cli.Post("/lumoskorun.asp", body, "application/x-www-form-urlencoded");
        if (!res) {
          ++failures;
        } else if (res->body == "sonuc=1") {
          int seen = shared_max.load();
          // Keeps the highest accepted level without a lock. A failed exchange reloads seen: with
          // lv 7 and seen 4, if another thread stores 8 first, seen becomes 8 and the loop ends
          // without overwriting it.
          while (lv > seen && !shared_max.compare_exchange_weak(seen, lv)) {
          }
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  for (int c = 0; c < kClients; ++c) {
    Answer a = reread("c" + std::to_string(c), "dev-c" + std::to_string(c));
    EXPECT_EQ(a["levels"], "9") << c;
    EXPECT_EQ(a["puan"], std::to_string(100 * kRounds)) << c;
    // Level 2 was sent in the first round only, so l1 keeps its 100 points. Level 9 came in the
    // remaining rounds from the eighth on, and l8 must hold the last and highest score, 2500.
    EXPECT_EQ(a["l1"], "100") << c;
    EXPECT_EQ(a["l8"], std::to_string(100 * kRounds)) << c;  // levels 9 kept the best
  }
  Answer s = cagir("shared");
  // If a lower level had overwritten a higher one, the stored level would be below the highest the
  // server confirmed.
  EXPECT_EQ(s["levels"], std::to_string(shared_max.load()));
  EXPECT_EQ(decode(get("/lumobord.asp"))["sayi"], "10");
}

TEST_F(GameServer, ConcurrentRegistrationsOfOneNicknameGiveOneAccount) {
  constexpr int kClients = 24;
  std::atomic<int> ok{0}, taken{0}, other{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c) {
    threads.emplace_back([&, c] {
      // Half the threads register by device, each with its own identifier so that only the
      // nickname can clash, and half by password. Both paths answer "2" for a taken name, which
      // lets the losers be counted apart from real failures.
      Answer a = c % 2 ? reg_device2("tek", "dev-" + std::to_string(c)) : reg_password("tek", "pw");
      if (a["sonuc"] == "1") ++ok;
      else if (a["sonuc"] == "2") ++taken;
      else ++other;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), 1);
  EXPECT_EQ(taken.load(), kClients - 1);
  // Catches the code "0" and requests without an answer, neither of which a lost race may produce.
  EXPECT_EQ(other.load(), 0);
}

// ---------- the program's arguments and start-up failures ----------

class ServerStartup : public ::testing::Test {
 protected:
  // Makes only the directory. The tests below start the binary with their own arguments, and many
  // of them expect it to end at once.
  void SetUp() override {
    char tmpl[] = "/tmp/fairy-server-start-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
};

TEST_F(ServerStartup, HelpAndBadArguments) {
  auto help = run_to_exit(kBinary, {"--help"});
  ASSERT_TRUE(help.exited);
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--port"), std::string::npos);
  EXPECT_NE(help.out.find("--fast-hash"), std::string::npos);

  // Covers a missing option, an option without its value, values out of range or not numeric, an
  // unknown option and a stray word. Apart from the first two, each names a usable database, so
  // the refusal comes from the argument at fault.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--db"},
      {"--db", dir_ + "/a.db", "--port", "abc"},
      {"--db", dir_ + "/a.db", "--port", "70000"},
      {"--db", dir_ + "/a.db", "--port", "-1"},
      {"--db", dir_ + "/a.db", "--port"},
      {"--db", dir_ + "/a.db", "--bogus"},
      {"--db", dir_ + "/a.db", "--threads", "0"},
      {"--db", dir_ + "/a.db", "--hash-cost", "weak"},
      {"--db", dir_ + "/a.db", "stray"},
  };
  for (const auto& args : bad) {
    auto r = run_to_exit(kBinary, args);
    std::string joined;
    for (auto& a : args) joined += a + " ";
    // A server that accepted the arguments would keep running, so having exited is checked before
    // the code. The joined arguments tell which row failed.
    ASSERT_TRUE(r.exited) << joined;
    EXPECT_NE(r.code, 0) << joined;
    EXPECT_NE(r.err.find("fairy-server: "), std::string::npos) << joined;
    EXPECT_EQ(r.out.find("listening"), std::string::npos) << joined;
  }
  auto r = run_to_exit(kBinary, {"--db", dir_ + "/a.db", "--port", "abc"});
  EXPECT_NE(r.err.find("bad port 'abc'"), std::string::npos) << r.err;
  r = run_to_exit(kBinary, {"--port", "0"});
  EXPECT_NE(r.err.find("missing --db"), std::string::npos) << r.err;
}

TEST_F(ServerStartup, PortInUse) {
  // Holds a port that is certain to be in use, without the test having to choose a number. It
  // stays up until the second server has been refused.
  ServerProcess first;
  std::string error;
  ASSERT_TRUE(first.start(kBinary, dir_ + "/one.db", {"--fast-hash"}, dir_ + "/one.log", error)) << error;
  auto r = run_to_exit(kBinary, {"--db", dir_ + "/two.db", "--port", std::to_string(first.port())});
  ASSERT_TRUE(r.exited);
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())), std::string::npos) << r.err;
  // The port is taken before the database is made: no file is left behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/two.db"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/two.db-wal"));
  EXPECT_EQ(first.stop(), 0);
}

TEST_F(ServerStartup, UnusableDatabase) {
  {
    // The block closes the stream, which writes the bytes out before the server opens the file.
    std::ofstream junk(dir_ + "/junk.db", std::ios::binary);
    junk << std::string(8192, 'J');
  }
  auto r = run_to_exit(kBinary, {"--db", dir_ + "/junk.db", "--port", "0"});
  ASSERT_TRUE(r.exited);
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("not a database"), std::string::npos) << r.err;

  // Missing directories are not created on the way; the start fails instead.
  r = run_to_exit(kBinary, {"--db", dir_ + "/no/such/dir/a.db", "--port", "0"});
  ASSERT_TRUE(r.exited);
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("cannot open database"), std::string::npos) << r.err;

  r = run_to_exit(kBinary, {"--db", dir_, "--port", "0"});  // a directory
  ASSERT_TRUE(r.exited);
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("database"), std::string::npos) << r.err;

  // A SQLite file of something else.
  sqlite3* db = nullptr;
  // A valid SQLite file with a foreign table. The server has to refuse it, as adding its own
  // tables would change a database that belongs to some other program.
  ASSERT_EQ(sqlite3_open((dir_ + "/other.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  r = run_to_exit(kBinary, {"--db", dir_ + "/other.db", "--port", "0"});
  ASSERT_TRUE(r.exited);
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("not a fairy-server database"), std::string::npos) << r.err;
}

TEST_F(ServerStartup, CreatesItsSchemaAndStopsCleanly) {
  ServerProcess s;
  std::string error;
  ASSERT_TRUE(s.start(kBinary, dir_ + "/fresh.db", {"--fast-hash"}, dir_ + "/log", error)) << error;
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/fresh.db"));
  httplib::Client cli("127.0.0.1", s.port());
  auto r = cli.Get("/lumobord.asp");
  ASSERT_TRUE(r);
  // Compares the body as sent, so this also fixes the order of the fields and that nothing follows
  // them.
  EXPECT_EQ(r->body, "sonuc=1&sayi=0");
  // SIGINT ends the server as cleanly as SIGTERM does, with code 0.
  EXPECT_EQ(s.stop(SIGINT), 0);
  // Starts again on the same file.
  ASSERT_TRUE(s.start(kBinary, dir_ + "/fresh.db", {"--fast-hash"}, dir_ + "/log", error)) << error;
  EXPECT_EQ(s.stop(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Without this, writing to a connection that the server has already closed could end the whole
  // test program. Ignored, the signal leaves a failed write that the client can report.
  signal(SIGPIPE, SIG_IGN);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
