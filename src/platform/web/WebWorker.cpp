#include "platform/web/WebWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/web/CurlTransfer.h"

namespace vm {

/// The worker thread: one curl multi handle running every transfer side by side.
struct WebWorker::State {
  struct Transfer : Job {
    std::unique_ptr<CurlTransfer> transfer;
  };

  State(WebClientConfig config, Finished finished) : config(std::move(config)), finished(std::move(finished)) {
    ensureCurlReady();
    multi = curl_multi_init();
    thread = std::thread([this] { run(); });
  }
  ~State() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    thread.join();
    curl_multi_cleanup(multi);
  }

  void run();
  void takeQueued();
  void finishDone();

  WebClientConfig config;
  Finished finished;
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> queued;
  bool stopping = false;
  std::vector<std::unique_ptr<Transfer>> active;
  std::atomic<std::size_t> unfinished = 0;
  std::thread thread;
};

WebWorker::WebWorker(WebClientConfig config, Finished finished)
    : state_(std::make_unique<State>(std::move(config), std::move(finished))) {}

WebWorker::~WebWorker() = default;

void WebWorker::add(const std::shared_ptr<WebRequest>& request, const std::string& userAgent) {
  auto job = std::make_unique<State::Transfer>();
  job->request = request;
  job->kind = request->kind();
  job->url = request->url();
  job->userAgent = userAgent;
  {
    std::lock_guard lock(state_->mutex);
    state_->queued.push_back(std::move(job));
  }
  ++state_->unfinished;
  curl_multi_wakeup(state_->multi);
}

std::size_t WebWorker::unfinished() const { return state_->unfinished.load(); }

void WebWorker::State::run() {
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (stopping) break;
    }
    takeQueued();
    int running = 0;
    curl_multi_perform(multi, &running);
    finishDone();
    // Sleeps until a socket is ready, a transfer's timer is due or add() wakes it.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Transfers still running when the client goes are dropped unfinished.
  for (auto& job : active) curl_multi_remove_handle(multi, job->transfer->handle());
  active.clear();
}

void WebWorker::State::takeQueued() {
  std::vector<std::unique_ptr<Transfer>> fresh;
  {
    std::lock_guard lock(mutex);
    fresh.swap(queued);
  }
  for (auto& job : fresh) {
    std::weak_ptr<WebRequest> watched = job->request;
    // A request that nobody holds any more is cancelled at its next progress call.
    WebClientConfig sent = config;
    if (!job->userAgent.empty()) sent.userAgent = job->userAgent;
    job->transfer = std::make_unique<CurlTransfer>(sent, job->url, [watched] { return watched.expired(); });
    curl_multi_add_handle(multi, job->transfer->handle());
    active.push_back(std::move(job));
  }
}

void WebWorker::State::finishDone() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(active.begin(), active.end(),
                           [&](const auto& job) { return job->transfer->handle() == message->easy_handle; });
    if (it == active.end()) continue;
    std::unique_ptr<Transfer> job = std::move(*it);
    active.erase(it);
    const CURLcode code = message->data.result;  // read before the handle is removed
    curl_multi_remove_handle(multi, job->transfer->handle());
    std::shared_ptr<WebRequest> request = job->request.lock();
    if (request) finished(std::move(request), decodedForKind(job->transfer->finish(code), job->kind, job->url));
    --unfinished;  // after the hand-on, so that nothing owed is ever counted as over
  }
}

WebResult getTextBlocking(const WebClientConfig& config, const std::string& url) {
  return CurlTransfer(config, url).perform();
}

}  // namespace vm
