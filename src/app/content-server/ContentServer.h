#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/content-server/GuardedServer.h"

namespace httplib {
class Server;
}

namespace vm {

/// How the content server runs.
struct ContentServerOptions {
  /// Folder served: spreadsheets/, marketing/, posters/ (see assets/online/README.md).
  std::filesystem::path root;
  /// Port on 127.0.0.1; 0 picks a free one.
  int port = 8765;
  /// PEM certificate and key: both for HTTPS, neither for plain HTTP.
  std::filesystem::path tlsCertificate;
  std::filesystem::path tlsKey;
  /// What one connection may cost the server (time, bytes, workers).
  ConnectionLimits limits;
  /// The browser build's folder to serve its page from as well (see WebPageRoutes.h); empty for none.
  std::filesystem::path webFolder;
};

/// The game's online content on loopback: the design spreadsheet's worksheet and
/// cell feeds (Atom, made from the tab-separated worksheets), the marketing
/// sheet, the posters and a network-check page. Only named regular files whose
/// real path (links followed) lies under the root are served; a request naming
/// anything else is answered 404. Every connection keeps within `options.limits`.
class ContentServer {
 public:
  /// Throws std::runtime_error when the options cannot be used (missing root, bad TLS files).
  explicit ContentServer(ContentServerOptions options);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  /// Binds 127.0.0.1 and the port; returns the port bound. Throws std::runtime_error.
  int bind();
  /// Serves until stop(); call after bind().
  void serve();
  /// Any thread.
  void stop();
  /// True once serve() accepts connections.
  bool running() const;
  /// The port bound, known after bind().
  int port() const { return port_; }
  /// "http://127.0.0.1:PORT" (or https), known after bind().
  std::string base() const;

 private:
  void addRoutes();
  /// The text of `file` with "{base}" replaced by base(), or nullopt when it cannot be read.
  std::optional<std::string> readServedText(const std::filesystem::path& file) const;
  /// `file` when it is a regular file whose real path lies inside the root, else nullopt.
  std::optional<std::filesystem::path> servedFile(const std::filesystem::path& file) const;
  /// The spreadsheet folder of `id`, or nullopt when there is none.
  std::optional<std::filesystem::path> spreadsheetFolder(const std::string& id) const;

  ContentServerOptions options_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
};

}  // namespace vm
