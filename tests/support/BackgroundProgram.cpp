/*
 * Starts a child program with its standard output tied to a pipe, hands that output over line by
 * line, and ends the child with SIGTERM. The parent keeps the read end of the pipe until
 * destruction, after stop() has collected the child.
 */
#include "support/BackgroundProgram.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

extern char** environ;

namespace vm::test {

BackgroundProgram::BackgroundProgram(const std::string& program, const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<std::string> argvStore{program};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of argvStore, so that vector must not change until the spawn call
  // has returned.
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, read() would never report the end of the output after the
  // child exits.
  close(out[1]);
  out_ = out[0];
  // A constructor that throws gets no destructor call, so the read end is closed here.
  if (spawned != 0) {
    close(out_);
    throw std::runtime_error("cannot start " + program);
  }
}

BackgroundProgram::~BackgroundProgram() {
  stop();
  close(out_);
}

std::string BackgroundProgram::readLine() {
  for (;;) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    pollfd fd{out_, POLLIN, 0};
    if (poll(&fd, 1, 30000) <= 0) return "";
    char buffer[1024];
    const ssize_t k = read(out_, buffer, sizeof buffer);
    if (k <= 0) return "";
    // One read may bring half a line or several; the rest waits in pending_ for the next search or
    // call.
    pending_.append(buffer, static_cast<std::size_t>(k));
  }
}

int BackgroundProgram::stop() {
  if (stopped_) return exitCode_;
  // A second call returns the kept code and does not signal a process id that was already
  // collected and may belong to another process.
  stopped_ = true;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  // A child ended by SIGTERM, signal 15, gives 143; one that catches it and exits normally gives
  // its own code.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exitCode_;
}

}  // namespace vm::test
