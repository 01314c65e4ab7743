#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

namespace httplib {
class Server;
}

namespace vm {

/// What one connection to the content server may cost it. Every request must arrive
/// whole within `requestTime` and `requestBytes`, head and body together, however
/// slowly its bytes drip in: a client past either limit is cut off. An idle kept-alive
/// connection is closed after `keepAliveIdle` (at once when the server stops, which then
/// waits for no idle client), and an answer that the client does not
/// take within `writeTime` is dropped. So a slow client holds one of the `workers`
/// for a bounded time, and no request can make the server hold more than
/// `requestBytes` of it.
struct ConnectionLimits {
  std::chrono::milliseconds requestTime{10'000};
  std::size_t requestBytes = 80 * 1024;
  std::chrono::milliseconds keepAliveIdle{5'000};
  std::chrono::milliseconds writeTime{10'000};
  std::size_t requestsPerConnection = 100;
  std::size_t workers = 16;
};

/// An HTTP server with `limits` on every connection, for the routes that the caller adds.
std::unique_ptr<httplib::Server> makeGuardedServer(const ConnectionLimits& limits);
/// The same over TLS with the PEM certificate and key; check `is_valid()`.
std::unique_ptr<httplib::Server> makeGuardedTlsServer(const ConnectionLimits& limits, const char* certificate,
                                                      const char* key);

}  // namespace vm
