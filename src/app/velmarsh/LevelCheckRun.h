#pragma once

#include <filesystem>
#include <iosfwd>

namespace vm {

/// `--check-levels`: checks every level file under `assets` against the world,
/// prints one JSON line per level and a closing summary line on `out`, and
/// returns 0 when every check passed, else 1 (each failure names file, level and field).
int runLevelCheck(const std::filesystem::path& assets, std::ostream& out);

}  // namespace vm
