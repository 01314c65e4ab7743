#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/web/WebClientConfig.h"
#include "platform/web/WebRequest.h"

namespace vm {

class WebWorker;

/// HTTP GET of text and pictures for one engine. Requests run on a worker
/// thread (started by the first request); their results are handed to the main
/// thread, which marks them done at the start of a frame. Every request obeys
/// the config: addresses allowed, time limit, body cap, certificate checks.
/// Destroying the client cancels what is still running and joins the worker.
class WebClient {
 public:
  explicit WebClient(WebClientConfig config = {});
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  /// Where finished results are handed to the main thread; the engine sets it
  /// before any request is made.
  void setMainThread(std::function<void(std::function<void()>)> post);

  /// `userAgent`, when given, names the client instead of the configured one.
  std::shared_ptr<WebRequest> getText(const std::string& url, const std::string& userAgent = {});
  std::shared_ptr<WebRequest> getPicture(const std::string& url);

  /// The same GET of text, run to its end on the calling thread (the spreadsheet
  /// sync holds its frame until the feeds are read).
  WebResult getTextNow(const std::string& url, const std::string& userAgent = {});

  const WebClientConfig& config() const { return config_; }

  /// Requests sent whose results are not yet handed to the main thread.
  std::size_t unfinished() const;

 private:
  std::shared_ptr<WebRequest> start(const std::string& url, WebRequestKind kind, const std::string& userAgent = {});
  /// The failure of a request that is never sent (offline, refused address), or nullopt.
  std::optional<WebResult> refusal(const std::string& url) const;

  WebClientConfig config_;
  std::function<void(std::function<void()>)> post_;
  std::unique_ptr<WebWorker> worker_;
};

}  // namespace vm
