#pragma once

#include <memory>

#include "platform/core/Routine.h"
#include "platform/web/WebRequest.h"

namespace vm {

/// Waits in a routine until a web request has ended: `co_await WaitForRequest{request};`.
/// The wait holds the request, so it stays alive while the routine waits; a
/// routine that is stopped drops it, which cancels a transfer nobody else holds.
struct WaitForRequest : WaitUntil {
  explicit WaitForRequest(std::shared_ptr<WebRequest> request)
      : WaitUntil{[request = std::move(request)] { return request->done(); }} {}
};

}  // namespace vm
