/*
 * Serves a content folder over HTTP or HTTPS on the loopback address. The constructor checks the
 * options, builds the server and registers the routes; bind() must then run before serve(),
 * because the port it obtains also goes into the absolute links of the feeds. The file routes turn
 * a name from the URL into a path under the root, follow links, confirm that the result still lies
 * there and read the file anew for each request. Worksheets and marketing sheets have "{base}"
 * replaced on the way out, while posters are sent as raw bytes.
 */
#include "app/content-server/ContentServer.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/content-server/WebPageRoutes.h"
#include "platform/web/SpreadsheetFeed.h"

namespace vm {
namespace {

/// One path segment naming a spreadsheet, document or poster: no dots, no
/// slashes, so a request cannot name anything outside its folder.
constexpr const char* kName = "([A-Za-z0-9_-]+)";

std::vector<std::filesystem::path> worksheetFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".tsv") files.push_back(entry.path());
  }
  // Directory iteration has no specified order, and the cell route addresses a worksheet by its
  // position in this list, so the order has to be the same on each call.
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// expanded again. `from` must not be empty: an empty string is found at every position, and the
// loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

ContentServer::ContentServer(ContentServerOptions options) : options_(std::move(options)) {
  if (!std::filesystem::is_directory(options_.root)) {
    throw std::runtime_error("the content folder " + options_.root.string() + " does not exist");
  }
  // Made canonical once, so that servedFile() can compare it component by component with the
  // canonical path of a requested file.
  options_.root = std::filesystem::canonical(options_.root);
  // Either option alone counts as a wish for TLS, so a half-given pair is refused below instead of
  // falling back to plain HTTP.
  const bool tls = !options_.tlsCertificate.empty() || !options_.tlsKey.empty();
  if (tls) {
    if (options_.tlsCertificate.empty() || options_.tlsKey.empty()) {
      throw std::runtime_error("--tls-cert and --tls-key go together");
    }
    server_ = makeGuardedTlsServer(options_.limits, options_.tlsCertificate.c_str(), options_.tlsKey.c_str());
    if (!server_->is_valid()) {
      throw std::runtime_error("the TLS certificate " + options_.tlsCertificate.string() + " or key " +
                               options_.tlsKey.string() + " could not be loaded");
    }
  } else {
    server_ = makeGuardedServer(options_.limits);
  }
  // httplib uses the first registered pattern that matches, so where both sets claim a path, the
  // web page's route answers.
  if (!options_.webFolder.empty()) addWebPageRoutes(*server_, options_.webFolder);
  addRoutes();
}

ContentServer::~ContentServer() { stop(); }

int ContentServer::bind() {
  const std::string loopback = "127.0.0.1";
  if (options_.port == 0) {
    port_ = server_->bind_to_any_port(loopback);
  } else {
    // bind_to_port() reports only success or failure, while bind_to_any_port() returns the port or
    // -1. Both are brought to one form here, so that a single check below covers them.
    port_ = server_->bind_to_port(loopback, options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1 port " + std::to_string(options_.port));
  return port_;
}

// Blocks its caller until the server stops, so stop() has to come from another thread.
void ContentServer::serve() { server_->listen_after_bind(); }
void ContentServer::stop() { server_->stop(); }
bool ContentServer::running() const { return server_->is_running(); }

std::string ContentServer::base() const {
  // Testing the certificate alone is enough, since the constructor refuses a certificate without a
  // key and a key without a certificate.
  const bool tls = !options_.tlsCertificate.empty();
  return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::optional<std::filesystem::path> ContentServer::servedFile(const std::filesystem::path& file) const {
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(file, ec);
  // A missing file shows up as an error code from canonical(), not as an exception, and ends as
  // nullopt like a folder does.
  if (ec || !std::filesystem::is_regular_file(real, ec)) return std::nullopt;
  // A link inside the root may point anywhere: only what really lies under the root is served.
  const auto [rootEnd, realAt] = std::mismatch(options_.root.begin(), options_.root.end(), real.begin(), real.end());
  // The file is inside when every component of the root was matched. Comparing components instead
  // of text keeps siblings out: with the root /srv/content, the path /srv/content2/a.tsv stops
  // matching at content2 and is refused.
  if (rootEnd != options_.root.end()) return std::nullopt;
  return real;
}

std::optional<std::string> ContentServer::readServedText(const std::filesystem::path& file) const {
  const std::optional<std::filesystem::path> served = servedFile(file);
  std::optional<std::string> text = served ? readFile(*served) : std::nullopt;
  if (text) replaceAll(*text, "{base}", base());
  return text;
}

// The id is joined to the path as it comes; the route patterns have already limited it to letters,
// digits, "_" and "-".
std::optional<std::filesystem::path> ContentServer::spreadsheetFolder(const std::string& id) const {
  const std::filesystem::path folder = options_.root / "spreadsheets" / id;
  if (!std::filesystem::is_directory(folder)) return std::nullopt;
  return folder;
}

void ContentServer::addRoutes() {
  using httplib::Request;
  using httplib::Response;
  const std::string name = kName;

  server_->Get("/feeds/worksheets/" + name + "/public/full", [this](const Request& req, Response& res) {
    const std::string id = req.matches[1];
    const auto folder = spreadsheetFolder(id);
    if (!folder) {
      res.status = 404;
      return;
    }
    std::vector<FeedWorksheet> entries;
    auto files = worksheetFiles(*folder);
    // Files that servedFile() refuses are dropped before numbering. The cell route applies the
    // same filter to the same sorted list, so an index in a link finds its worksheet while the
    // folder is unchanged: with a.tsv and b.tsv, b is linked as index 1.
    std::erase_if(files, [this](const std::filesystem::path& file) { return !servedFile(file); });
    for (std::size_t i = 0; i < files.size(); ++i) {
      entries.push_back(
          {files[i].stem().string(), base() + "/feeds/cells/" + id + "/" + std::to_string(i) + "/public/full"});
    }
    res.set_content(writeWorksheetFeed(base() + req.path, entries), "application/atom+xml; charset=UTF-8");
  });

  server_->Get("/feeds/cells/" + name + "/([0-9]+)/public/full", [this](const Request& req, Response& res) {
    const auto folder = spreadsheetFolder(req.matches[1]);
    auto files = folder ? worksheetFiles(*folder) : std::vector<std::filesystem::path>{};
    std::erase_if(files, [this](const std::filesystem::path& file) { return !servedFile(file); });
    const std::string index = req.matches[2];
    // At most five digits are converted, which keeps stoul() within range: "00001" reads as 1. A
    // longer index becomes files.size(), which the next line treats as not found. An unknown
    // spreadsheet gives an empty list and so ends in the same 404.
    const std::size_t n = index.size() < 6 ? std::stoul(index) : files.size();
    const std::optional<std::string> text = n < files.size() ? readServedText(files[n]) : std::nullopt;
    if (!text) {
      res.status = 404;
      return;
    }
    res.set_content(writeCellFeed(base() + req.path, files[n].stem().string(), cellsFromTsv(*text)),
                    "application/atom+xml; charset=UTF-8");
  });

  server_->Get("/spreadsheets/d/e/" + name + "/pub", [this](const Request& req, Response& res) {
    // A missing output parameter reads as an empty string, so it is refused as well.
    if (req.get_param_value("output") != "tsv") {
      res.status = 400;
      res.set_content("only output=tsv is published\n", "text/plain");
      return;
    }
    const std::optional<std::string> text =
        readServedText(options_.root / "marketing" / (std::string(req.matches[1]) + ".tsv"));
    if (!text) {
      res.status = 404;
      return;
    }
    res.set_content(*text, "text/tab-separated-values; charset=UTF-8");
  });

  server_->Get("/posters/" + name + "\\.png", [this](const Request& req, Response& res) {
    const auto served = servedFile(options_.root / "posters" / (std::string(req.matches[1]) + ".png"));
    // Read without the "{base}" replacement that the text files get, which could alter the
    // picture's bytes.
    const std::optional<std::string> picture = served ? readFile(*served) : std::nullopt;
    if (!picture) {
      res.status = 404;
      return;
    }
    res.set_content(*picture, "image/png");
  });

  // The network check only needs an answer without an error status.
  server_->Get("/", [](const Request&, Response& res) {
    res.set_content("<!doctype html><title>Velmarsh content</title><p>online</p>\n", "text/html");
  });
  server_->Get("/generate_204", [](const Request&, Response& res) { res.status = 204; });
}

}  // namespace vm
