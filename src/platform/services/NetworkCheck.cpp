/*
 * Fetches the check address as a routine that waits without holding up the frame; any result other
 * than Success counts as no answer.
 */
#include "platform/services/NetworkCheck.h"

#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "platform/web/WaitForRequest.h"
#include "platform/web/WebClient.h"

namespace vm {

Routine checkReachability(Engine& engine) {
  Services& services = engine.services();
  const std::shared_ptr<WebRequest> request = services.web->getText(services.online.networkCheckUrl);
  co_await WaitForRequest{request};
  services.network.followCheck(request->result() == WebResultKind::Success);
}

}  // namespace vm
