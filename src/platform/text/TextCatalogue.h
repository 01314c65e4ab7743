#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vm {

/// A catalogue file that cannot be used: names the file, the line and the reason.
class TextCatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Everything the screens say to the player in one language, looked up by key
/// ("menu.mode1.name"). The words live in `assets/text/<language>.toml`, one
/// table per screen; a language's file is read over the English one, so a text
/// it lacks reads in English rather than not at all.
class TextCatalogue {
 public:
  /// The catalogue of `language` from `folder`, over English. A language without a file reads English.
  /// Throws `TextCatalogueError` for a file that cannot be read or holds anything but texts.
  static TextCatalogue load(const std::filesystem::path& folder, const std::string& language);
  /// One catalogue file on its own, as `load` reads it.
  static TextCatalogue fromFile(const std::filesystem::path& file);

  /// The language the texts were asked in ("en" when it had no file).
  const std::string& language() const { return language_; }
  bool has(const std::string& key) const { return texts_.count(key) != 0; }
  /// The text of `key` with "{0}", "{1}", ... replaced by `values`; empty when the key is unknown.
  std::string text(const std::string& key, const std::vector<std::string>& values = {}) const;
  /// Every key, sorted.
  std::vector<std::string> keys() const;

 private:
  std::string language_ = "en";
  std::map<std::string, std::string> texts_;
};

/// The language the player reads: `setting` when it is set, else the system's
/// (the first of `LC_ALL`, `LC_MESSAGES`, `LANG` that is set, "de_DE.UTF-8" reads "de"), else "en".
std::string chosenLanguage(const std::string& setting);

}  // namespace vm
