/*
 * Performs one HTTP GET on a curl easy handle and turns its end into a WebResult. The constructor
 * sets the options; while curl runs, onBody gathers the body up to the cap and onProgress asks
 * whether to abort. Afterwards finish builds the result, called by perform or by the code that
 * drives the handle itself. Curl holds raw pointers to this object and its error buffer, so it
 * must stay in place until the transfer is over.
 */
#include "platform/web/CurlTransfer.h"

#include <mutex>

#include "platform/web/WebWorker.h"

namespace vm {

void ensureCurlReady() {
  // curl_global_init is the library's own process-wide set-up; it must run once
  // before any handle is made, whichever engine or thread gets there first.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransfer::CurlTransfer(const WebClientConfig& config, const std::string& url, std::function<bool()> cancelled)
    : url_(url), maxBodyBytes_(config.maxBodyBytes), cancelled_(std::move(cancelled)) {
  ensureCurlReady();
  easy_ = curl_easy_init();
  curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  // Keeps curl from using signals for its timeouts, which would be process-wide and unsafe with
  // several threads.
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects may only lead to https: a plain-http hop would slip past the address rule.
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Curl wants whole milliseconds: 2.5 seconds becomes 2500. The limit covers the whole transfer,
  // not just connecting.
  curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(config.timeoutSeconds * 1000.0));
  // This refuses a body whose announced length is over the limit; onBody enforces the cap by
  // counting when no length was announced.
  curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(config.maxBodyBytes));
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!config.caFile.empty()) {
    // The file joins the system's authorities (still read from the CA folder) instead of replacing them.
    curl_easy_setopt(easy_, CURLOPT_CAINFO, config.caFile.c_str());
    if (const char* systemFolder = curl_version_info(CURLVERSION_NOW)->capath) {
      curl_easy_setopt(easy_, CURLOPT_CAPATH, systemFolder);
    }
  }
  curl_easy_setopt(easy_, CURLOPT_USERAGENT, config.userAgent.c_str());
  curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  // Curl calls the progress function only while NOPROGRESS is off, so cancelling depends on this
  // line.
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_.data());
}

// The cleanup runs before the members are destroyed, so the error buffer is still there while curl
// closes the handle.
CurlTransfer::~CurlTransfer() { curl_easy_cleanup(easy_); }

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  const std::size_t bytes = size * count;
  // Checked before appending, so body_ never exceeds the cap: with a cap of 100 and 90 bytes held,
  // a chunk of 10 fits and one of 11 stops the transfer.
  if (static_cast<std::int64_t>(transfer->body_.size() + bytes) > transfer->maxBodyBytes_) {
    transfer->overCap_ = true;
    return 0;  // stops the transfer: nothing past the cap is read
  }
  transfer->body_.append(data, bytes);
  return bytes;
}

// A non-zero return makes curl abort. An empty cancelled_ means the transfer cannot be cancelled
// this way.
int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  return transfer->cancelled_ && transfer->cancelled_() ? 1 : 0;
}

WebResult CurlTransfer::perform() { return finish(curl_easy_perform(easy_)); }

WebResult CurlTransfer::finish(CURLcode code) {
  WebResult result;
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  // Stopping in onBody reaches here as a plain write error, so overCap_ is needed to tell it from
  // other failures.
  const bool tooLarge = overCap_ || code == CURLE_FILESIZE_EXCEEDED;
  if (code != CURLE_OK) {
    result.kind = WebResultKind::NetworkError;
    // A failed transfer reports status 0 even if a response code had already arrived.
    result.status = 0;
    if (tooLarge) {
      result.error = tooLargeError(url_, maxBodyBytes_);
    } else {
      // The error buffer holds the more specific text when curl filled it; otherwise the general
      // text for the code is used.
      const std::string detail = errorText_[0] != '\0' ? std::string(errorText_.data()) : curl_easy_strerror(code);
      result.error = detail + " (" + url_ + ")";
    }
    return result;
  }
  // HTTP errors such as 404 also come here, because curl counts them as completed transfers. The
  // body is moved out, so finish is meant to be called once per transfer.
  return answeredResult(url_, status, std::move(body_));
}

}  // namespace vm
