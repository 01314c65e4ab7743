#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

namespace vm::test {

/// A real HTTP (or HTTPS) server on 127.0.0.1 and a free port, serving from
/// its own thread the routes a test adds before start(); stopped with the object.
class LocalServer {
 public:
  LocalServer();
  /// HTTPS with the given PEM certificate and key.
  LocalServer(const std::filesystem::path& certificate, const std::filesystem::path& key);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  httplib::Server& routes() { return *server_; }
  /// Binds, starts serving and waits until the server accepts connections.
  void start();
  int port() const { return port_; }
  /// "http://127.0.0.1:PORT" (or https), without a trailing slash.
  std::string base() const;
  /// Requests answered so far.
  int hits() const { return hits_.load(); }

 private:
  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  int port_ = 0;
  std::atomic<int> hits_{0};
  std::thread thread_;
};

/// A socket on 127.0.0.1 that accepts connections and never answers.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

/// A port on 127.0.0.1 where nothing listens (connections are refused).
int closedPort();

/// A self-signed certificate for 127.0.0.1 and localhost, made with openssl in `folder`.
struct TestCertificate {
  std::filesystem::path certificate;
  std::filesystem::path key;
  static TestCertificate make(const std::filesystem::path& folder);
};

}  // namespace vm::test
