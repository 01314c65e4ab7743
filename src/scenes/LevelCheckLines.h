#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "scenes/LevelCheck.h"

namespace vm {

/// The level check's line for one level: its file, mode, level, whether it passed,
/// the measures of the checks that passed and the failures.
nlohmann::ordered_json levelCheckJson(const LevelCheckReport& report);

/// `line` as text. Text from the files themselves (names, refusals quoting their
/// bytes) may be anything: bytes that are not UTF-8 are written as U+FFFD, so the
/// text is always valid JSON. `indent` as for `dump`: -1 for one line.
std::string jsonLine(const nlohmann::ordered_json& line, int indent = -1);

/// `levelCheckJson(report)` as one line of text.
std::string levelCheckLine(const LevelCheckReport& report);

/// The line of a check that could not run at all (the world file refused).
std::string levelCheckFailureLine(const std::string& failure);

}  // namespace vm
