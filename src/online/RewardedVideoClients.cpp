/*
 * Hands out the scene handles kept in the engine's class state.
 */
#include "online/RewardedVideoClients.h"

#include "platform/core/Engine.h"

namespace vm {

RewardedVideoClients& RewardedVideoClients::of(Engine& engine) { return engine.classState<RewardedVideoClients>(); }

}  // namespace vm
