#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/web/WebClientConfig.h"
#include "platform/web/WebRequest.h"

namespace vm {

/// Carries the web client's requests out away from the frame: natively a worker
/// thread running every transfer side by side through libcurl, in the browser
/// the page's fetch. Internal to the web layer.
class WebWorker {
 public:
  /// Called with each finished request and its result (natively on the worker thread).
  using Finished = std::function<void(std::shared_ptr<WebRequest>, WebResult)>;

  WebWorker(WebClientConfig config, Finished finished);
  /// Cancels every transfer still running (and joins the thread).
  ~WebWorker();
  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;

  /// Queues a request, sent as `userAgent` when one is given (natively: a page cannot
  /// choose its user agent); the worker starts it at once. Any thread.
  void add(const std::shared_ptr<WebRequest>& request, const std::string& userAgent = {});
  /// Requests added and not yet over: an ended one has been handed on (or dropped, when nobody held it). Any thread.
  std::size_t unfinished() const;

  /// A request under way: held weakly, so that dropping every handle to it cancels it.
  struct Job {
    std::weak_ptr<WebRequest> request;
    WebRequestKind kind;
    std::string url;
    std::string userAgent;
  };
  struct State;

 private:
  std::unique_ptr<State> state_;
};

/// One GET of text run to its end on the calling thread, under `config`'s limits.
WebResult getTextBlocking(const WebClientConfig& config, const std::string& url);

/// Why an answer whose body passed `limit` bytes failed.
std::string tooLargeError(const std::string& url, std::int64_t limit);

/// The result of an answer with HTTP `status`: an HTTP error from 400 on, else a success with `body`.
WebResult answeredResult(const std::string& url, long status, std::string body);

/// The result of a request whose body arrived: a picture request's body decoded
/// (a picture that does not decode is a network error that keeps its status).
WebResult decodedForKind(WebResult result, WebRequestKind kind, const std::string& url);

}  // namespace vm
