#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vm {

/// Why a data file given to the game could not be read: not a regular file (a folder,
/// a FIFO, a device), larger than its kind may be, or refused by the system. The
/// message is the reason alone, in the player's words ("is a folder"); the caller
/// names the file.
class RegularFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads the whole of `file`, which must be a regular file (links followed) of at
/// most `byteLimit` bytes; `kind` names it in the size refusal ("a level file").
/// Never waits on a FIFO and never reads more than the limit, so neither a device
/// nor a file that grows while it is read can hold the game or its memory.
/// Throws `RegularFileError`.
std::string readRegularFile(const std::filesystem::path& file, std::uintmax_t byteLimit, const std::string& kind);

}  // namespace vm
