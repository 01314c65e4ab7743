#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vm::prefs_test {

/// The whole content of a file, or "" when it cannot be read.
std::string readBytes(const std::filesystem::path& file);

/// Replaces a file's content.
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

/// Runs SQL on a file through SQLite directly, bypassing the store; fails the test on error.
void rawExec(const std::filesystem::path& file, const std::string& sql);

/// The rows of `PRAGMA integrity_check` on a file, joined by newlines ("ok" when sound).
std::string rawIntegrityCheck(const std::filesystem::path& file);

/// The files in `folder` whose names start with `prefix`, sorted.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& folder, const std::string& prefix);

}  // namespace vm::prefs_test
