#pragma once

#include <cstdint>
#include <optional>

namespace vm {

class DriveSession;

/// Adds {"op":"reset","seed":S}: ends this run of the game and asks for a fresh one
/// on seed S, as a process started with `--seed S` and the same other options would
/// begin (the saved-state file, where there is one, is the same file). The reply
/// {"seed":S} comes first; the next request goes to the fresh run. `restartSeed` is
/// set for the runner, which starts the fresh run.
void registerResetOp(DriveSession& session, std::optional<std::uint64_t>& restartSeed);

}  // namespace vm
