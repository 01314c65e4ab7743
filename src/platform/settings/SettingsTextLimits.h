#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

/// The largest settings text read: far beyond any real settings file.
inline constexpr std::size_t kSettingsTextByteLimit = 64 * 1024;
/// The most parts a dotted key or a table header may have. The TOML parser follows a
/// key part by part on the stack, so a key of thousands of parts would overflow it.
inline constexpr int kSettingsKeyPartLimit = 32;

/// Where a settings text goes beyond the limits above.
struct SettingsLimitBreach {
  int line = 0;  ///< 0 for the text as a whole
  std::string reason;
};

/// Finds the first place where `text` is larger or its keys are deeper than the TOML
/// parser may be given; nullopt when it keeps within them. Reads strings and comments
/// as TOML does, so dots inside them do not count.
std::optional<SettingsLimitBreach> checkSettingsTextLimits(std::string_view text);

}  // namespace vm
