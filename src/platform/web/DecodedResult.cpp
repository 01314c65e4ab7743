/*
 * Turns a successful picture answer into a Texture and passes failures and other kinds through
 * unchanged. The encoded bytes are dropped either way; if decoding fails, the result becomes a
 * NetworkError with the reason and url.
 */
#include <variant>

#include "platform/web/PictureDecoder.h"
#include "platform/web/WebWorker.h"

namespace vm {

WebResult decodedForKind(WebResult result, WebRequestKind kind, const std::string& url) {
  if (!result.ok() || kind != WebRequestKind::Picture) return result;
  auto decoded = decodePicture(result.text, url);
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
