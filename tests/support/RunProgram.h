#pragma once

#include <string>
#include <vector>

namespace vm::test {

/// What a finished program printed and how it ended.
struct ProgramResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Runs `program` with `args` (no shell), feeding `input` on its standard input
/// and collecting both output streams until it exits.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "");

/// The velmarsh executable of this build.
inline std::string velmarshBinary() { return VELMARSH_BINARY; }

/// Options that point the game's network check at a loopback port where nothing listens,
/// for runs that may reach a check (a paid offer after a crash checks again) without a
/// content server: the check then finds the network unreachable and never asks the
/// public default address.
std::vector<std::string> loopbackNetworkCheck();

}  // namespace vm::test
