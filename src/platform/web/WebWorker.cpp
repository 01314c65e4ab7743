/*
 * Runs the transfers on one thread around a curl multi handle. add() puts a job in queued_ under
 * the mutex and wakes the loop; the loop moves it to active_, drives it and passes its result to
 * finished_. Only queued_ and stopping_ need the mutex, because active_ is touched by the worker
 * thread alone. Jobs hold their requests weakly, so the caller's handles decide whether a transfer
 * goes on.
 */
#include "platform/web/WebWorker.h"

#include <algorithm>

#include "platform/web/PictureDecoder.h"

namespace vm {

WebWorker::WebWorker(WebClientConfig config, Finished finished)
    : config_(std::move(config)), finished_(std::move(finished)) {
  ensureCurlReady();
  multi_ = curl_multi_init();
  // Started last, since run() uses multi_ at once.
  thread_ = std::thread([this] { run(); });
}

WebWorker::~WebWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Cuts the poll short; without it the join could wait up to a second for the loop to look at
  // stopping_ again.
  curl_multi_wakeup(multi_);
  thread_.join();
  // Has to follow the join, because run() still removes its handles from multi_ on the way out.
  curl_multi_cleanup(multi_);
}

void WebWorker::add(const std::shared_ptr<WebRequest>& request, const std::string& userAgent) {
  auto job = std::make_unique<Job>();
  job->request = request;
  job->kind = request->kind();
  job->url = request->url();
  job->userAgent = userAgent;
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(job));
  }
  ++unfinished_;
  curl_multi_wakeup(multi_);
}

void WebWorker::run() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
    }
    takeQueued();
    int running = 0;
    curl_multi_perform(multi_, &running);
    finishDone();
    // Sleeps until a socket is ready, a transfer's timer is due or add() wakes it.
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
  // Transfers still running when the client goes are dropped unfinished.
  for (auto& job : active_) curl_multi_remove_handle(multi_, job->transfer->handle());
  active_.clear();
}

void WebWorker::takeQueued() {
  std::vector<std::unique_ptr<Job>> fresh;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the queue in one step, so add() is not held up while the transfers are set
    // up.
    fresh.swap(queued_);
  }
  for (auto& job : fresh) {
    std::weak_ptr<WebRequest> watched = job->request;
    // A request that nobody holds any more is cancelled at its next progress call.
    WebClientConfig config = config_;
    if (!job->userAgent.empty()) config.userAgent = job->userAgent;
    // The callback captures the weak pointer; a shared one would keep the request alive and it
    // could never expire.
    job->transfer = std::make_unique<CurlTransfer>(config, job->url, [watched] { return watched.expired(); });
    curl_multi_add_handle(multi_, job->transfer->handle());
    active_.push_back(std::move(job));
  }
}

void WebWorker::finishDone() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // curl reports only the easy handle, so the job is found by comparing handles.
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const auto& job) { return job->transfer->handle() == message->easy_handle; });
    if (it == active_.end()) continue;
    std::unique_ptr<Job> job = std::move(*it);
    active_.erase(it);
    const CURLcode code = message->data.result;  // read before the handle is removed
    // The handle leaves the multi handle before the job, which owns the transfer, is destroyed at
    // the end of this pass.
    curl_multi_remove_handle(multi_, job->transfer->handle());
    // Holds the request from here on, so it cannot vanish while its result is prepared.
    std::shared_ptr<WebRequest> request = job->request.lock();
    if (!request) {
      --unfinished_;
      continue;
    }
    WebResult result = job->transfer->finish(code);
    // Decoding happens here on the worker thread, so the main thread receives a finished texture.
    if (result.ok() && job->kind == WebRequestKind::Picture) {
      auto decoded = decodePicture(result.text, job->url);
      result.text.clear();
      if (auto* texture = std::get_if<Texture>(&decoded)) {
        result.picture = std::move(*texture);
      } else {
        result.kind = WebResultKind::NetworkError;
        result.error = std::get<std::string>(decoded) + " (" + job->url + ")";
      }
    }
    finished_(std::move(request), std::move(result));
    // Counted down only after finished_ has returned, so a result still being handed over counts
    // as unfinished.
    --unfinished_;
  }
}

}  // namespace vm
