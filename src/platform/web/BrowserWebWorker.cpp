// The web layer in the browser: requests go through the page's fetch, whose
// answers arrive on the main thread between frames.
#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "platform/web/WebWorker.h"

namespace vm {

/// Requests under way, by the id the page's script reports them with.
struct WebWorker::State {
  WebClientConfig config;
  Finished finished;
  std::map<int, Job> running;
};

namespace {

/// Workers by the ids of their requests: the page's answers carry no other context.
std::map<int, WebWorker::State*>& requestOwners() {
  static std::map<int, WebWorker::State*> owners;
  return owners;
}

int nextRequestId() {
  static int id = 0;
  return ++id;
}

// Fetches `url`; on its end calls velmarsh_fetch_done with the status (0 with an
// error text when no answer came, -1 when the body passed `maxBytes`) and the body.
// Only http(s) redirects to https are followed through: a plain-http hop fails.
// The page's JavaScript: clang-format takes it for C++ and breaks it ("= >").
// clang-format off
EM_JS(void, startFetch, (int id, const char* urlText, double timeoutMs, double maxBytes), {
  const url = UTF8ToString(urlText);
  const controller = new AbortController();
  Module.velmarshFetches = Module.velmarshFetches || {};
  Module.velmarshFetches[id] = controller;
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  const done = (status, bytes, error) => {
    clearTimeout(timer);
    delete Module.velmarshFetches[id];
    const body = _malloc(Math.max(bytes.length, 1));
    HEAPU8.set(bytes, body);
    const text = allocateUTF8(error);
    Module._velmarsh_fetch_done(id, status, body, bytes.length, text);
    _free(body);
    _free(text);
  };
  (async () => {
    try {
      const response = await fetch(url, {signal: controller.signal, credentials: "omit", cache: "no-store"});
      if (response.redirected && !response.url.startsWith("https:")) {
        done(0, new Uint8Array(0), "a redirect led to " + response.url + ", which is not https");
        return;
      }
      const reader = response.body.getReader();
      const parts = [];
      let length = 0;
      for (;;) {
        const {value, done: ended} = await reader.read();
        if (ended) break;
        length += value.length;
        if (length > maxBytes) {
          controller.abort();
          done(-1, new Uint8Array(0), "");
          return;
        }
        parts.push(value);
      }
      const bytes = new Uint8Array(length);
      let at = 0;
      for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
      }
      done(response.status, bytes, "");
    } catch (e) {
      if (!(id in Module.velmarshFetches)) return;  // cancelled: nobody waits for it
      const why = controller.signal.aborted ? "the request took longer than " + timeoutMs / 1000 + " s"
                                            : String(e.message || e);
      done(0, new Uint8Array(0), why);
    }
  })();
});

EM_JS(void, cancelFetch, (int id), {
  const controller = Module.velmarshFetches && Module.velmarshFetches[id];
  if (!controller) return;
  delete Module.velmarshFetches[id];
  controller.abort();
});

// A synchronous GET of text (the page's main thread may block on it), as {status, text};
// `status` 0 with the reason as text when no answer came.
EM_JS(char*, fetchTextNow, (const char* urlText, int* status), {
  const url = UTF8ToString(urlText);
  try {
    const request = new XMLHttpRequest();
    request.open("GET", url, false);
    request.send();
    HEAP32[status >> 2] = request.status;
    return allocateUTF8(request.responseText);
  } catch (e) {
    HEAP32[status >> 2] = 0;
    return allocateUTF8(String(e.message || e));
  }
});
// clang-format on

/// The result of an answer, in the words the native transfer uses.
WebResult resultOf(const WebClientConfig& config, const std::string& url, int status, std::string body,
                   const std::string& error) {
  WebResult result;
  if (status == -1) {
    result.error = tooLargeError(url, config.maxBodyBytes);
    return result;
  }
  if (status == 0) {
    result.error = error + " (" + url + ")";
    return result;
  }
  return answeredResult(url, status, std::move(body));
}

}  // namespace

WebWorker::WebWorker(WebClientConfig config, Finished finished) : state_(std::make_unique<State>()) {
  state_->config = std::move(config);
  state_->finished = std::move(finished);
}

WebWorker::~WebWorker() {
  for (const auto& [id, job] : state_->running) {
    cancelFetch(id);
    requestOwners().erase(id);
  }
}

void WebWorker::add(const std::shared_ptr<WebRequest>& request, const std::string& /*userAgent*/) {
  const int id = nextRequestId();
  state_->running[id] = Job{request, request->kind(), request->url(), {}};
  requestOwners()[id] = state_.get();
  startFetch(id, request->url().c_str(), state_->config.timeoutSeconds * 1000.0,
             static_cast<double>(state_->config.maxBodyBytes));
}

std::size_t WebWorker::unfinished() const { return state_->running.size(); }

WebResult getTextBlocking(const WebClientConfig& config, const std::string& url) {
  int status = 0;
  char* text = fetchTextNow(url.c_str(), &status);
  std::string body(text);
  std::free(text);
  if (status > 0 && static_cast<std::int64_t>(body.size()) > config.maxBodyBytes) status = -1;
  return resultOf(config, url, status, status > 0 ? std::move(body) : std::string(), body);
}

}  // namespace vm

/// The page's script reports a finished fetch here (on the main thread).
extern "C" EMSCRIPTEN_KEEPALIVE void velmarsh_fetch_done(int id, int status, const char* body, int length,
                                                         const char* error) {
  auto& owners = vm::requestOwners();
  const auto owner = owners.find(id);
  if (owner == owners.end()) return;
  vm::WebWorker::State& state = *owner->second;
  owners.erase(owner);
  const auto job = state.running.find(id);
  if (job == state.running.end()) return;
  const vm::WebWorker::Job finishedJob = std::move(job->second);
  state.running.erase(job);
  std::shared_ptr<vm::WebRequest> request = finishedJob.request.lock();
  if (!request) return;  // nobody holds it any more
  vm::WebResult result =
      vm::resultOf(state.config, finishedJob.url, status, std::string(body, static_cast<std::size_t>(length)), error);
  state.finished(std::move(request), vm::decodedForKind(std::move(result), finishedJob.kind, finishedJob.url));
}
