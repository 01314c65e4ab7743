/*
 * Builds the outcome of a GET that got an answer, and the error text for one whose body is too
 * long. answeredResult() sorts by status first, and decodedForKind() then turns the body of a
 * successful picture request into a texture.
 */
#include <variant>

#include "platform/web/PictureDecoder.h"
#include "platform/web/WebWorker.h"

namespace vm {

std::string tooLargeError(const std::string& url, std::int64_t limit) {
  return "the answer from " + url + " is larger than the limit of " + std::to_string(limit) +
         " bytes (web.max_body_bytes)";
}

WebResult answeredResult(const std::string& url, long status, std::string body) {
  WebResult result;
  result.status = status;
  // A 404 becomes an HttpError and its body is dropped; a 204 is a success with whatever body
  // came, even an empty one.
  if (status >= 400) {
    result.kind = WebResultKind::HttpError;
    result.error = "HTTP/1.1 " + std::to_string(status) + " from " + url;
    return result;
  }
  result.kind = WebResultKind::Success;
  result.text = std::move(body);
  return result;
}

WebResult decodedForKind(WebResult result, WebRequestKind kind, const std::string& url) {
  if (!result.ok() || kind != WebRequestKind::Picture) return result;
  auto decoded = decodePicture(result.text, url);
  // The encoded bytes are released whether or not decoding worked, so a picture result never
  // carries text.
  result.text.clear();
  if (auto* texture = std::get_if<Texture>(&decoded)) {
    result.picture = std::move(*texture);
  } else {
    result.kind = WebResultKind::NetworkError;
    result.error = std::get<std::string>(decoded) + " (" + url + ")";
  }
  return result;
}

}  // namespace vm
