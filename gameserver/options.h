// Command-line options of fairy-server.
#pragma once

#include <string>
#include <vector>

namespace gameserver {

// Cost of the password hash (libsodium crypto_pwhash_str limits).
enum class HashCost { min, interactive, moderate, sensitive };

struct Options {
  std::string bind = "127.0.0.1";  // loopback unless told otherwise
  int port = 8642;                 // 0: the system picks a free port
  std::string db;                  // SQLite file, required
  HashCost hash = HashCost::interactive;
  int threads = 256;              // HTTP worker threads (one per open connection)
  int request_ms = 5000;          // a request must arrive whole within this of its first byte
  int idle_ms = 5000;             // a kept-alive connection waits this long for its next request
  int keep_alive_requests = 100;  // requests on one connection
  bool sync_full = false;         // PRAGMA synchronous=FULL instead of NORMAL
  bool verbose = false;           // one line per request on stderr (never a body)
};

enum class ParseResult { run, help, error };

// Fills `out`; on error `message` says what is wrong.
ParseResult parse_options(const std::vector<std::string>& args, Options& out, std::string& message);

std::string usage_text(const std::string& program);

const char* hash_cost_name(HashCost cost);

}  // namespace gameserver
