#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vm::test {

/// Removes an environment variable for the life of the object (and so for the
/// programs a test starts meanwhile), then puts it back.
class ScopedUnsetEnv {
 public:
  explicit ScopedUnsetEnv(std::string name) : name_(std::move(name)) {
    if (const char* value = std::getenv(name_.c_str())) saved_ = value;
    unsetenv(name_.c_str());
  }
  ~ScopedUnsetEnv() {
    if (saved_) setenv(name_.c_str(), saved_->c_str(), 1);
  }
  ScopedUnsetEnv(const ScopedUnsetEnv&) = delete;
  ScopedUnsetEnv& operator=(const ScopedUnsetEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace vm::test
