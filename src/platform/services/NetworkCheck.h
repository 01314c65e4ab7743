#pragma once

#include "platform/core/Routine.h"

namespace vm {

class Engine;

/// The name a component runs `checkReachability` under.
inline constexpr char kReachabilityCheckRoutine[] = "RefreshReachability";

/// Asks the network-check address once, on the web worker and within the web layer's
/// time limit, whether the network answers; when the request ends, the engine's network
/// state follows the answer. Run it as a routine of the component that needs a fresh
/// state, so that the frame never waits for it.
Routine checkReachability(Engine& engine);

}  // namespace vm
