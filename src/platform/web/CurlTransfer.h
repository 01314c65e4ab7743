#pragma once

#include <curl/curl.h>

#include <array>
#include <functional>
#include <string>

#include "platform/web/WebClientConfig.h"
#include "platform/web/WebRequest.h"

namespace vm {

/// One GET as a curl easy handle with the client's limits and trust, run either
/// by the worker's multi handle or on the caller's thread. Internal to the web layer.
class CurlTransfer {
 public:
  /// `cancelled` is asked during the transfer; true aborts it.
  CurlTransfer(const WebClientConfig& config, const std::string& url, std::function<bool()> cancelled = {});
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  CURL* handle() const { return easy_; }
  /// Runs the whole transfer on this thread.
  WebResult perform();
  /// The result once curl reports the transfer over with `code`; the body moves into it.
  WebResult finish(CURLcode code);

 private:
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
  static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

  CURL* easy_ = nullptr;
  std::string url_;
  std::int64_t maxBodyBytes_;
  std::function<bool()> cancelled_;
  std::string body_;
  bool overCap_ = false;
  std::array<char, CURL_ERROR_SIZE> errorText_{};
};

/// Initialises libcurl once for the process (safe from any thread).
void ensureCurlReady();

}  // namespace vm
