/*
 * Loads the texts of one language from TOML files and fills in their placeholders. `load` reads
 * `en.toml` first and lays the chosen language over it, so a key without a translation falls back
 * to English. `fromFile` parses one file, and `collect` flattens its tables into the dotted keys
 * that `text` looks up.
 */
#include "platform/text/TextCatalogue.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vm {

namespace {

std::string where(const std::filesystem::path& file, const toml::source_region& at) {
  return file.string() + ":" + std::to_string(at.begin.line);
}

// Recurses into tables: `start` under `[menu]` becomes `menu.start`. Anything but a table or a
// string throws.
void collect(const toml::table& table, const std::string& prefix, const std::filesystem::path& file,
             std::map<std::string, std::string>& into) {
  for (const auto& [name, node] : table) {
    const std::string key = prefix.empty() ? std::string(name.str()) : prefix + "." + std::string(name.str());
    if (const toml::table* inner = node.as_table()) {
      collect(*inner, key, file, into);
    } else if (const auto* text = node.as_string()) {
      into[key] = text->get();
    } else {
      throw TextCatalogueError(where(file, name.source()) + ": '" + key + "' must be a text");
    }
  }
}

}  // namespace

TextCatalogue TextCatalogue::fromFile(const std::filesystem::path& file) {
  TextCatalogue catalogue;
  toml::table root;
  try {
    root = toml::parse_file(file.string());
  } catch (const toml::parse_error& error) {
    throw TextCatalogueError(where(file, error.source()) + ": " + std::string(error.description()));
  }
  collect(root, "", file, catalogue.texts_);
  catalogue.language_ = file.stem().string();
  return catalogue;
}

TextCatalogue TextCatalogue::load(const std::filesystem::path& folder, const std::string& language) {
  // Read for every language, so a missing or malformed `en.toml` throws even when another language
  // is wanted.
  TextCatalogue catalogue = fromFile(folder / "en.toml");
  const std::filesystem::path own = folder / (language + ".toml");
  if (language == "en" || !std::filesystem::exists(own)) return catalogue;
  TextCatalogue translated = fromFile(own);
  translated.texts_.merge(catalogue.texts_);  // keeps the translation where both have a key
  return translated;
}

std::string TextCatalogue::text(const std::string& key, const std::vector<std::string>& values) const {
  const auto found = texts_.find(key);
  // An unknown key gives an empty text, not an error.
  if (found == texts_.end()) return {};
  std::string out;
  const std::string& pattern = found->second;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
    // Only one digit between braces counts: `{0}` is replaced, `{10}` is copied as it stands. An
    // index without a value leaves nothing in its place.
    if (close == i + 2 && std::isdigit(static_cast<unsigned char>(pattern[i + 1]))) {
      const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '0');
      if (n < values.size()) out += values[n];
      i = close;
      continue;
    }
    out += pattern[i];
  }
  return out;
}

std::vector<std::string> TextCatalogue::keys() const {
  std::vector<std::string> all;
  for (const auto& [key, text] : texts_) all.push_back(key);
  return all;
}

std::string chosenLanguage(const std::string& setting) {
  if (!setting.empty()) return setting;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides; later ones are not consulted.
    if (!value || !*value) continue;
    std::string code;
    // Stopping at three letters is enough to tell codes apart: `de_DE.UTF-8` gives `de`, while
    // `deu` has three and falls back to `en`.
    for (const char* c = value; *c && std::isalpha(static_cast<unsigned char>(*c)) && code.size() < 3; ++c)
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    // "C" and "POSIX" name no language.
    return code.size() == 2 ? code : "en";
  }
  return "en";
}

}  // namespace vm
