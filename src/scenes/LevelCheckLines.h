#pragma once

#include <string>

#include "scenes/LevelCheck.h"

namespace vm {

/// The level check's JSON line for one level: its file, mode, level, whether it
/// passed, the measures of the checks that passed and the failures. Text from the
/// files themselves (names, refusals quoting their bytes) may be anything: bytes
/// that are not UTF-8 are written as U+FFFD, so the line is always valid JSON.
std::string levelCheckLine(const LevelCheckReport& report);

/// The line of a check that could not run at all (the world file refused).
std::string levelCheckFailureLine(const std::string& failure);

}  // namespace vm
