#pragma once

#include <curl/curl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/web/CurlTransfer.h"

namespace vm {

/// The web client's worker thread: one curl multi handle running every
/// transfer side by side. Internal to the web layer.
class WebWorker {
 public:
  /// Called on the worker thread with each finished request and its result.
  using Finished = std::function<void(std::shared_ptr<WebRequest>, WebResult)>;

  WebWorker(WebClientConfig config, Finished finished);
  /// Cancels every transfer still running and joins the thread.
  ~WebWorker();
  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;

  /// Queues a request, sent as `userAgent` when one is given; the worker starts it at once. Any thread.
  void add(const std::shared_ptr<WebRequest>& request, const std::string& userAgent = {});
  /// Requests added and not yet over: an ended one has been handed on (or dropped, when nobody held it). Any thread.
  std::size_t unfinished() const { return unfinished_.load(); }

 private:
  struct Job {
    std::weak_ptr<WebRequest> request;
    WebRequestKind kind;
    std::string url;
    std::string userAgent;
    std::unique_ptr<CurlTransfer> transfer;
  };

  void run();
  void takeQueued();
  void finishDone();

  WebClientConfig config_;
  Finished finished_;
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> queued_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Job>> active_;
  std::atomic<std::size_t> unfinished_ = 0;
  std::thread thread_;
};

}  // namespace vm
