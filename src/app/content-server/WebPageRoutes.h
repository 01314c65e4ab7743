#pragma once

#include <filesystem>

namespace httplib {
class Server;
}

namespace vm {

/// Serves the browser build's page from `folder` (scripts/build-web.sh's output):
/// "/" is its index.html, and the page's own files (the game's script, its wasm
/// and its packed data) are served by name with their types. Nothing else in the
/// folder is served. Every answer carries the cross-origin isolation headers, which
/// give the page shared memory and the browser's finest clock.
void addWebPageRoutes(httplib::Server& server, const std::filesystem::path& folder);

}  // namespace vm
