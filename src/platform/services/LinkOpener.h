#pragma once

#include <string>
#include <vector>

namespace vm {

/// True for an absolute http or https address without spaces or control characters.
bool isOpenableLink(const std::string& url);

/// Opens links in the system's browser or store. Only http and https
/// addresses are accepted; everything else is refused.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  /// False when the link was refused or could not be handed on.
  virtual bool open(const std::string& url) = 0;
};

/// Headless: remembers the links instead of opening them.
class RecordingLinkOpener final : public LinkOpener {
 public:
  bool open(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

/// Desktop: starts the system's opener (xdg-open) directly, without a shell.
class SystemLinkOpener final : public LinkOpener {
 public:
  bool open(const std::string& url) override;
};

}  // namespace vm
