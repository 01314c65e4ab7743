#include "platform/services/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <cctype>

namespace vm {

bool isOpenableLink(const std::string& url) {
  const bool http = url.rfind("http://", 0) == 0;
  const bool https = url.rfind("https://", 0) == 0;
  if (!http && !https) return false;
  if (url.size() <= (https ? 8u : 7u)) return false;
  for (unsigned char c : url)
    if (std::iscntrl(c) || c == ' ') return false;
  return true;
}

bool RecordingLinkOpener::open(const std::string& url) {
  if (!isOpenableLink(url)) return false;
  opened_.push_back(url);
  return true;
}

bool SystemLinkOpener::open(const std::string& url) {
  if (!isOpenableLink(url)) return false;
  // The address is one argument of the opener; no shell ever parses it.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the link on and exits quickly; reap it so no zombie stays.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vm
