#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vm::test {

/// A program running beside the test (a server), started without a shell. Its
/// standard output is read line by line; it is stopped with SIGTERM at the latest
/// when the object goes.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::string& program, const std::vector<std::string>& args);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  /// The next line of its standard output, without the line break; "" when it
  /// closed its output or wrote no line within 30 seconds.
  std::string readLine();
  /// Sends SIGTERM and waits; returns the exit code (128 + signal when killed by one).
  int stop();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  bool stopped_ = false;
  int exitCode_ = -1;
};

}  // namespace vm::test
