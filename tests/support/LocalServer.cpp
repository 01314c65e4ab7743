/*
 * Provides the network ends that client tests need on the loopback address: a working HTTP or
 * HTTPS server, a listener that stays silent, a port that refuses connections, and a certificate
 * for the HTTPS case. Ports are chosen by the system, so tests running side by side do not
 * collide.
 */
#include "support/LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "support/RunProgram.h"

namespace vm::test {
namespace {

/// Binds a TCP socket to 127.0.0.1 and a free port; returns the socket and its port.
std::pair<int, int> bindLoopback() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system for a free port; getsockname() then reads back which one it chose.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return {fd, ntohs(address.sin_port)};
}

}  // namespace

LocalServer::LocalServer() : server_(std::make_unique<httplib::Server>()) {}

LocalServer::LocalServer(const std::filesystem::path& certificate, const std::filesystem::path& key)
    : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())), tls_(true) {
  // The TLS server's constructor does not throw on a bad certificate or key, so its validity is
  // asked for here, before a test can start it.
  if (!server_->is_valid()) throw std::runtime_error("the test certificate was not accepted by the server");
}

LocalServer::~LocalServer() {
  server_->stop();
  // The thread exists only after start(); an object that was never started has nothing to join.
  // Stopping comes first, because the join waits for the listening call to return.
  if (thread_.joinable()) thread_.join();
}

void LocalServer::start() {
  // Runs ahead of the routes for each request and returns Unhandled, so the request is counted and
  // still reaches its route. The handler runs on the server's threads while a test reads the
  // count, hence the atomic.
  server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
    ++hits_;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Binding happens on the calling thread, so port_ is final before the serving thread starts and
  // a failure can be thrown to the test.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test server could not bind 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LocalServer::base() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

SilentListener::SilentListener() {
  // The socket listens but accept() is never called. The system completes the connection from its
  // queue, so a client connects and then waits for an answer that does not come.
  std::tie(fd_, port_) = bindLoopback();
  ::listen(fd_, 16);
}

SilentListener::~SilentListener() { ::close(fd_); }

int closedPort() {
  // Bound but never listening: the port stays taken, and connections to it are refused.
  static const int fd = bindLoopback().first;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

TestCertificate TestCertificate::make(const std::filesystem::path& folder) {
  TestCertificate made{folder / "server.pem", folder / "server.key"};
  const ProgramResult result =
      runProgram("/usr/bin/openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                      "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                                      "-keyout", made.key.string(), "-out", made.certificate.string()});
  if (result.exitCode != 0) throw std::runtime_error("openssl could not make a test certificate: " + result.err);
  return made;
}

}  // namespace vm::test
