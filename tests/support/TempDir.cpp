/*
 * Creates a uniquely named folder with mkdtemp and deletes its whole tree when the object dies.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>

namespace vm::test {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& parent) {
  std::string pattern = (parent / "velmarsh-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Failures land in this code, so a failed removal does not throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vm::test
