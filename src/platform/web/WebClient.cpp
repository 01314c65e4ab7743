/*
 * Turns each GET into a WebRequest that ends by one of two ways: a refused address is answered
 * here without using the network, and the others go to the worker. Both ways finish by posting
 * complete() through post_, so a caller watches done() in either case. setMainThread() has to come
 * before the first request, because start() throws without it. getTextNow() uses neither the
 * worker nor post_ and blocks its caller instead.
 */
#include "platform/web/WebClient.h"

#include <stdexcept>

#include "platform/web/CurlTransfer.h"
#include "platform/web/WebWorker.h"

namespace vm {

WebClient::WebClient(WebClientConfig config) : config_(std::move(config)) {}

// The worker goes first: it joins its thread before the rest of the client is gone.
WebClient::~WebClient() { worker_.reset(); }

void WebClient::setMainThread(std::function<void(std::function<void()>)> post) { post_ = std::move(post); }

std::shared_ptr<WebRequest> WebClient::getText(const std::string& url, const std::string& userAgent) {
  return start(url, WebRequestKind::Text, userAgent);
}

std::shared_ptr<WebRequest> WebClient::getPicture(const std::string& url) {
  return start(url, WebRequestKind::Picture);
}

// Offline is tested first, so even a malformed address is reported as offline. The status stays 0
// in both refusals.
std::optional<WebResult> WebClient::refusal(const std::string& url) const {
  WebResult refused;
  refused.kind = WebResultKind::NetworkError;
  if (config_.offline) {
    refused.error = "the game is offline (online.offline): " + url + " was not requested";
    return refused;
  }
  if (auto reason = refuseAddress(config_, url)) {
    refused.error = *reason;
    return refused;
  }
  return std::nullopt;
}

std::shared_ptr<WebRequest> WebClient::start(const std::string& url, WebRequestKind kind,
                                             const std::string& userAgent) {
  if (!post_) throw std::logic_error("the web client has no main thread to hand its results to");
  auto request = std::make_shared<WebRequest>(url, kind);
  if (auto refused = refusal(url)) {
    post_([request, result = std::move(*refused)]() mutable { request->complete(std::move(result)); });
    return request;
  }
  if (!worker_) {
    // The worker gets its own copies of config_ and post_, so a later setMainThread() does not
    // reach a worker that already exists.
    worker_ = std::make_unique<WebWorker>(config_, [post = post_](std::shared_ptr<WebRequest> done, WebResult result) {
      post([done = std::move(done), result = std::move(result)]() mutable { done->complete(std::move(result)); });
    });
  }
  worker_->add(request, userAgent);
  return request;
}

std::size_t WebClient::unfinished() const { return worker_ ? worker_->unfinished() : 0; }

WebResult WebClient::getTextNow(const std::string& url, const std::string& userAgent) {
  if (auto refused = refusal(url)) return *refused;
  // Works on a copy so that the user agent given here lasts for this one call.
  WebClientConfig config = config_;
  if (!userAgent.empty()) config.userAgent = userAgent;
  return CurlTransfer(config, url).perform();
}

}  // namespace vm
