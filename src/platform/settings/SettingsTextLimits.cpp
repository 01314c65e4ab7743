#include "platform/settings/SettingsTextLimits.h"

namespace vm {
namespace {

/// Walks a settings text and counts the parts of each dotted key, in a table header,
/// before an `=` or inside an inline table: a run of bare or quoted parts joined by
/// dots. Anything else (`=`, `,`, brackets, a line's end) ends the run.
class KeyPartCounter {
 public:
  explicit KeyPartCounter(std::string_view text) : text_(text) {}

  std::optional<SettingsLimitBreach> run() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        newLine();
      } else if (c == '#') {
        skipComment();
        continue;
      } else if (c == '"' || c == '\'') {
        skipString(c);
        continue;
      } else if (!continuesKey(c)) {
        parts_ = 1;
      } else if (c == '.' && ++parts_ > kSettingsKeyPartLimit) {
        return SettingsLimitBreach{
            line_, "a key or table header has more than " + std::to_string(kSettingsKeyPartLimit) + " dotted parts"};
      }
      ++at_;
    }
    return std::nullopt;
  }

 private:
  static bool continuesKey(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ' ' || c == '\t' || c == '\r';
  }

  void newLine() {
    ++line_;
    parts_ = 1;
  }

  void skipComment() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
  }

  /// Skips a basic or literal string, single- or multi-line, counting its lines.
  void skipString(char quote) {
    const std::string_view triple = quote == '"' ? std::string_view("\"\"\"") : std::string_view("'''");
    const bool multiLine = text_.substr(at_, 3) == triple;
    at_ += multiLine ? 3 : 1;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\\' && quote == '"') {
        at_ += 2;
        continue;
      }
      if (multiLine ? text_.substr(at_, 3) == triple : c == quote) {
        at_ += multiLine ? 3 : 1;
        return;
      }
      if (c == '\n') {
        if (!multiLine) return;  // an unclosed string: the parser reports it
        ++line_;
      }
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  int parts_ = 1;
};

}  // namespace

std::optional<SettingsLimitBreach> checkSettingsTextLimits(std::string_view text) {
  if (text.size() > kSettingsTextByteLimit) {
    return SettingsLimitBreach{0, "the settings text is " + std::to_string(text.size()) + " bytes, more than the " +
                                      std::to_string(kSettingsTextByteLimit) + " a settings file may hold"};
  }
  return KeyPartCounter(text).run();
}

}  // namespace vm
