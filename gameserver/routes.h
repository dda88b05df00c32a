// The game's paths (the endpoint table of the server exchange) on an httplib server.
#pragma once

#include <cstddef>

namespace httplib {
class Server;
}

namespace gameserver {

class Store;
class Passwords;

struct Limits {
  // Bytes of one request body. The HTTP library refuses form bodies over
  // 8 KiB (413) whatever the server's own limit, so this is that limit too.
  size_t max_body = 8 * 1024;
  size_t max_nickname_chars = 32;   // characters (not bytes)
  size_t max_password_bytes = 128;  // bytes as sent (windows-1254)
  size_t max_device_bytes = 128;
  int board_rows = 10;   // rows of lumoboard.xml
  int list_rows = 1000;  // rows of lumopuan.asp
};

void install_routes(httplib::Server& server, Store& store, Passwords& passwords, const Limits& limits, bool verbose);

}  // namespace gameserver
