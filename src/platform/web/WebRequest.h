#pragma once

#include <optional>
#include <string>

#include "platform/ui/Texture.h"

namespace vm {

/// How a web request ended.
enum class WebResultKind { NetworkError, HttpError, Success };

/// What a request asks for: the body as text, or the body decoded as a picture.
enum class WebRequestKind { Text, Picture };

/// The outcome of one GET.
struct WebResult {
  WebResultKind kind = WebResultKind::NetworkError;
  /// HTTP status; 0 when no answer was read (refused, timed out, not sent).
  /// A picture that fails to decode is a network error that keeps its 200.
  long status = 0;
  /// Why the request failed; "" on success.
  std::string error;
  /// The body of a text request.
  std::string text;
  /// The decoded picture of a picture request.
  std::optional<Texture> picture;

  bool ok() const { return kind == WebResultKind::Success; }
};

/// One GET, text or picture, carried out on the web worker thread; the main
/// thread reads it once done(). Dropping every handle to a request that is
/// still running cancels its transfer.
class WebRequest {
 public:
  WebRequest(std::string url, WebRequestKind kind) : url_(std::move(url)), kind_(kind) {}

  /// Set on the main thread at the start of a frame once the worker finished.
  bool done() const { return done_; }
  WebResultKind result() const { return result_.kind; }
  /// HTTP status, 0 for a network error without an answer.
  long status() const { return result_.status; }
  /// Error text ("" on success).
  const std::string& error() const { return result_.error; }
  /// Body of a text request.
  const std::string& text() const { return result_.text; }
  /// Decoded picture of a picture request.
  const std::optional<Texture>& picture() const { return result_.picture; }
  const std::string& url() const { return url_; }
  WebRequestKind kind() const { return kind_; }

  /// Main thread only: hands the finished result over; from now on done().
  void complete(WebResult result) {
    result_ = std::move(result);
    done_ = true;
  }

 private:
  std::string url_;
  WebRequestKind kind_;
  bool done_ = false;
  WebResult result_;
};

}  // namespace vm
