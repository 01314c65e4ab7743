#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vm {
namespace {

/// Closes a descriptor when the read ends, however it ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string typeOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

}  // namespace

std::string readRegularFile(const std::filesystem::path& file, std::uintmax_t byteLimit, const std::string& kind) {
  // Non-blocking, so that opening a FIFO without a writer does not wait; the type is
  // then checked on the open descriptor, not on a path that could change meanwhile.
  const Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) {
    if (errno == EISDIR) throw RegularFileError("is a folder");
    throw RegularFileError(std::string("cannot be read: ") + std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) throw RegularFileError(std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw RegularFileError(typeOf(info.st_mode));
  const auto tooLarge = [&](std::uintmax_t size) {
    return RegularFileError("is " + std::to_string(size) + " bytes, more than the " + std::to_string(byteLimit) +
                            " bytes " + kind + " may hold");
  };
  if (static_cast<std::uintmax_t>(info.st_size) > byteLimit) throw tooLarge(static_cast<std::uintmax_t>(info.st_size));

  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw RegularFileError(std::string("cannot be read: ") + std::strerror(errno));
    }
    if (got == 0) return text;
    if (text.size() + static_cast<std::size_t>(got) > byteLimit)
      throw tooLarge(text.size() + static_cast<std::size_t>(got));
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace vm
