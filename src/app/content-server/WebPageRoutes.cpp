/*
 * Registers one GET handler for each entry of a fixed table, so a request is matched against known
 * names and its path is never joined to the folder. Files are opened when they are requested, not
 * when the routes are added.
 */
#include "app/content-server/WebPageRoutes.h"

#include <httplib.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace vm {
namespace {

/// The page's files and their types: the whole of what is served from the folder.
constexpr std::array<std::pair<const char*, const char*>, 6> kPageFiles{{
    {"index.html", "text/html; charset=UTF-8"},
    {"gl-state.js", "text/javascript; charset=UTF-8"},
    {"velmarsh-page.js", "text/javascript; charset=UTF-8"},
    {"velmarsh.js", "text/javascript; charset=UTF-8"},
    {"velmarsh.wasm", "application/wasm"},
    {"velmarsh.data", "application/octet-stream"},
}};

}  // namespace

void addWebPageRoutes(httplib::Server& server, const std::filesystem::path& folder) {
  // These are set on the server rather than on one route, so answers from its other routes carry
  // them too.
  server.set_default_headers({{"Cross-Origin-Opener-Policy", "same-origin"},
                              {"Cross-Origin-Embedder-Policy", "require-corp"},
                              {"Cross-Origin-Resource-Policy", "same-origin"}});
  for (const auto& [name, type] : kPageFiles) {
    const std::filesystem::path file = folder / name;
    const std::string contentType = type;
    // Captures copies, because the handler runs long after this loop's variables are gone. A file
    // missing at that moment gives a 404, and one that appears later is served without a restart.
    auto serveFile = [file, contentType](const httplib::Request&, httplib::Response& res) {
      std::ifstream in(file, std::ios::binary);
      if (!in) {
        res.status = 404;
        return;
      }
      res.set_content(std::string(std::istreambuf_iterator<char>(in), {}), contentType);
      // A rebuilt game must reach the page at its next load.
      res.set_header("Cache-Control", "no-cache");
    };
    server.Get("/" + std::string(name), serveFile);
    if (std::string(name) == "index.html") server.Get("/", serveFile);
  }
}

}  // namespace vm
