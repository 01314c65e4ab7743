#pragma once

#include <filesystem>
#include <iosfwd>

namespace vm {

/// `--check-levels`: checks every level file under `assets` against the world,
/// measures what each level that passed asks of a driver (its "difficulty"), prints
/// one JSON line per level and a closing summary line on `out` (with each mode's rank
/// correlation of level number and difficulty score), and returns 0 when every check
/// passed, else 1 (each failure names file, level and field). With `jsonFile`, also
/// writes every line and the summary to that file as one JSON document.
int runLevelCheck(const std::filesystem::path& assets, std::ostream& out, const std::filesystem::path& jsonFile = {});

}  // namespace vm
