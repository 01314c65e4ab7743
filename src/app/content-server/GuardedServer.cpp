#include "app/content-server/GuardedServer.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace vm {
namespace {

using Clock = std::chrono::steady_clock;

/// How often a kept-alive connection waiting for its next request looks whether the server stops.
constexpr std::chrono::milliseconds kStopCheck{50};

/// Waits until `fd` is ready for `events` or `deadline` passes; false on the deadline or an error.
bool waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 1'000'000)));
    if (ready > 0) return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
    if (ready < 0 && errno != EINTR) return false;
  }
}

/// Moves bytes over one connection, plain or TLS; each call gives up at its deadline.
class Transport {
 public:
  virtual ~Transport() = default;
  /// Up to `size` bytes, 0 at the end of the stream, -1 on an error or the deadline.
  virtual ssize_t receive(char* into, std::size_t size, Clock::time_point deadline) = 0;
  virtual ssize_t send(const char* from, std::size_t size, Clock::time_point deadline) = 0;
  /// True when bytes already received wait to be read (TLS keeps whole records).
  virtual bool hasBuffered() const { return false; }
};

class PlainTransport final : public Transport {
 public:
  explicit PlainTransport(int fd) : fd_(fd) {}
  ssize_t receive(char* into, std::size_t size, Clock::time_point deadline) override {
    if (!waitFor(fd_, POLLIN, deadline)) return -1;
    return ::recv(fd_, into, size, MSG_DONTWAIT);
  }
  ssize_t send(const char* from, std::size_t size, Clock::time_point deadline) override {
    if (!waitFor(fd_, POLLOUT, deadline)) return -1;
    return ::send(fd_, from, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  }

 private:
  int fd_;
};

/// TLS over a non-blocking socket, so that neither the handshake nor a record can
/// wait past a deadline.
class TlsTransport final : public Transport {
 public:
  TlsTransport(SSL_CTX* context, int fd) : fd_(fd), ssl_(SSL_new(context)) {
    if (ssl_ != nullptr) SSL_set_fd(ssl_, fd);
  }
  ~TlsTransport() override {
    if (ssl_ == nullptr) return;
    SSL_shutdown(ssl_);
    SSL_free(ssl_);
  }
  TlsTransport(const TlsTransport&) = delete;
  TlsTransport& operator=(const TlsTransport&) = delete;

  bool handshake(Clock::time_point deadline) {
    return ssl_ != nullptr && retry(deadline, [this] { return SSL_accept(ssl_); }) > 0;
  }
  ssize_t receive(char* into, std::size_t size, Clock::time_point deadline) override {
    const int got =
        retry(deadline, [&] { return SSL_read(ssl_, into, static_cast<int>(std::min<std::size_t>(size, 1 << 20))); });
    return got > 0 ? got : (SSL_get_error(ssl_, got) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
  }
  ssize_t send(const char* from, std::size_t size, Clock::time_point deadline) override {
    const int sent =
        retry(deadline, [&] { return SSL_write(ssl_, from, static_cast<int>(std::min<std::size_t>(size, 1 << 20))); });
    return sent > 0 ? sent : -1;
  }
  bool hasBuffered() const override { return SSL_pending(ssl_) > 0; }

 private:
  template <class Step>
  int retry(Clock::time_point deadline, Step step) {
    for (;;) {
      const int result = step();
      if (result > 0) return result;
      const int error = SSL_get_error(ssl_, result);
      if (error == SSL_ERROR_WANT_READ) {
        if (!waitFor(fd_, POLLIN, deadline)) return -1;
      } else if (error == SSL_ERROR_WANT_WRITE) {
        if (!waitFor(fd_, POLLOUT, deadline)) return -1;
      } else {
        return result;
      }
    }
  }

  int fd_;
  SSL* ssl_;
};

/// The stream the HTTP layer reads requests from: each request gets its own time and
/// byte budget, so that neither a dripping client nor an endless header line or body
/// can hold the server. The layer reads a byte at a time, so reads are buffered here.
class LimitedStream final : public httplib::Stream {
 public:
  LimitedStream(int fd, Transport& transport, const ConnectionLimits& limits)
      : fd_(fd), transport_(transport), limits_(limits) {}

  /// Starts the budget of the next request.
  void startRequest() {
    deadline_ = Clock::now() + limits_.requestTime;
    received_ = 0;
  }
  /// True when a next request starts within the keep-alive limit; false at once when
  /// `stopping` turns true meanwhile, so that a stopping server waits for no idle client.
  template <class Stopping>
  bool nextRequestArrives(Stopping stopping) {
    if (buffered_ > 0 || transport_.hasBuffered()) return true;
    const Clock::time_point deadline = Clock::now() + limits_.keepAliveIdle;
    while (!stopping()) {
      const Clock::time_point slice = std::min(deadline, Clock::now() + kStopCheck);
      if (waitFor(fd_, POLLIN, slice)) return true;
      if (Clock::now() < slice || slice == deadline) return false;  // an error, or the limit
    }
    return false;
  }

  bool is_readable() const override {
    return buffered_ > 0 || transport_.hasBuffered() || waitFor(fd_, POLLIN, deadline_);
  }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, std::size_t size) override {
    if (buffered_ == 0) {
      if (received_ >= limits_.requestBytes) return -1;
      const std::size_t room = std::min(buffer_.size(), limits_.requestBytes - received_);
      const ssize_t got = transport_.receive(buffer_.data(), room, deadline_);
      if (got <= 0) return got;
      received_ += static_cast<std::size_t>(got);
      start_ = 0;
      buffered_ = static_cast<std::size_t>(got);
    }
    const std::size_t n = std::min(size, buffered_);
    std::copy_n(buffer_.data() + start_, n, ptr);
    start_ += n;
    buffered_ -= n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, std::size_t size) override {
    const Clock::time_point deadline = Clock::now() + limits_.writeTime;
    std::size_t sent = 0;
    while (sent < size) {
      const ssize_t k = transport_.send(ptr + sent, size - sent, deadline);
      if (k <= 0) return -1;
      sent += static_cast<std::size_t>(k);
    }
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 0;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 0;
  }
  int socket() const override { return fd_; }

 private:
  int fd_;
  Transport& transport_;
  const ConnectionLimits& limits_;
  Clock::time_point deadline_{};
  std::size_t received_ = 0;
  std::array<char, 4096> buffer_{};
  std::size_t start_ = 0;
  std::size_t buffered_ = 0;
};

/// Serves the requests of one connection within the limits, then closes it; between
/// requests it ends once `stopping` says the server stops.
template <class Processor, class Stopping>
void serveConnection(int fd, Transport& transport, const ConnectionLimits& limits, Processor processRequest,
                     Stopping stopping) {
  LimitedStream stream(fd, transport, limits);
  bool closed = false;
  for (std::size_t served = 0; served < limits.requestsPerConnection && !closed; ++served) {
    if (served > 0 && !stream.nextRequestArrives(stopping)) break;
    stream.startRequest();
    const bool last = served + 1 == limits.requestsPerConnection;
    if (!processRequest(stream, last, closed)) break;
  }
}

void closeSocket(int fd) {
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

/// A server of cpp-httplib (`Base`, plain or TLS) whose connections are served within the limits.
template <class Base>
class Guarded : public Base {
 protected:
  template <class... BaseArguments>
  explicit Guarded(const ConnectionLimits& limits, BaseArguments... arguments) : Base(arguments...), limits_(limits) {
    this->set_payload_max_length(limits_.requestBytes);
    const std::size_t workers = limits_.workers;
    this->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  }

  /// Serves the connection's requests over `transport` until it ends or the server stops.
  void serve(int fd, Transport& transport) {
    serveConnection(
        fd, transport, limits_,
        [this](httplib::Stream& s, bool last, bool& closed) {
          return this->process_request(s, last, closed, [](httplib::Request&) {});
        },
        [this] { return this->svr_sock_ == INVALID_SOCKET; });
  }

  const ConnectionLimits limits_;
};

class GuardedServer final : public Guarded<httplib::Server> {
 public:
  explicit GuardedServer(const ConnectionLimits& limits) : Guarded(limits) {}

 private:
  bool process_and_close_socket(int fd) override {
    PlainTransport transport(fd);
    serve(fd, transport);
    closeSocket(fd);
    return true;
  }
};

class GuardedTlsServer final : public Guarded<httplib::SSLServer> {
 public:
  GuardedTlsServer(const ConnectionLimits& limits, const char* certificate, const char* key)
      : Guarded(limits, certificate, key) {}

 private:
  bool process_and_close_socket(int fd) override {
    {
      TlsTransport transport(ssl_context(), fd);
      if (transport.handshake(Clock::now() + limits_.requestTime)) serve(fd, transport);
    }
    closeSocket(fd);
    return true;
  }
};

}  // namespace

std::unique_ptr<httplib::Server> makeGuardedServer(const ConnectionLimits& limits) {
  return std::make_unique<GuardedServer>(limits);
}

std::unique_ptr<httplib::Server> makeGuardedTlsServer(const ConnectionLimits& limits, const char* certificate,
                                                      const char* key) {
  return std::make_unique<GuardedTlsServer>(limits, certificate, key);
}

}  // namespace vm
