/*
 * Checks a catalogue of display texts read from one TOML file per language in a folder. English is
 * loaded beneath the chosen language and supplies what that one lacks, so en.toml has to exist
 * while other languages may be missing. Lookups use dotted names and fill numbered placeholders,
 * and a file that cannot be used throws when it is loaded.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/text/TextCatalogue.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace vm {
namespace {

void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(TextCatalogue, ALanguageReadsOverEnglishAndFillsInItsValues) {
  test::TempDir dir;
  write(dir.path() / "en.toml",
        "[menu]\nback = \"Back\"\nlevel = \"Mode {0} · Level {1}\"\n[menu.mode1]\nname = \"Easy\"\n");
  write(dir.path() / "de.toml", "[menu]\nback = \"Zurück\"\n");
  const TextCatalogue german = TextCatalogue::load(dir.path(), "de");
  EXPECT_EQ(german.text("menu.back"), "Zurück");
  EXPECT_EQ(german.text("menu.mode1.name"), "Easy") << "a text the language lacks reads in English";
  // Values go in by position: "2" replaces {0} and "7" replaces {1}.
  EXPECT_EQ(german.text("menu.level", {"2", "7"}), "Mode 2 · Level 7");
  EXPECT_EQ(german.text("menu.level", {"2"}), "Mode 2 · Level ") << "a missing value reads as nothing";
  EXPECT_EQ(german.text("menu.nothing"), "");
  // An unknown name reads as empty text and does not throw, so has is the way to tell it apart
  // from a known one.
  EXPECT_FALSE(german.has("menu.nothing"));
  EXPECT_EQ(TextCatalogue::load(dir.path(), "fr").text("menu.back"), "Back") << "no French file: English";
}

TEST(TextCatalogue, AFileThatCannotBeUsedIsRefusedWithItsNameLineAndReason) {
  test::TempDir dir;
  const struct {
    const char* text;
    const char* says;
  } cases[] = {{"[menu]\nback = \"Back\n", "en.toml:2"},
               {"[menu]\nback = 3\n", "'menu.back' must be a text"},
               {"[menu]\nback = \"Back\"\n[menu.back]\nx = \"y\"\n", "en.toml:3"}};
  for (const auto& c : cases) {
    write(dir.path() / "en.toml", c.text);
    try {
      TextCatalogue::load(dir.path(), "en");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const TextCatalogueError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  // A missing French file fell back to English above, but nothing stands behind English.
  std::filesystem::remove(dir.path() / "en.toml");
  EXPECT_THROW(TextCatalogue::load(dir.path(), "en"), TextCatalogueError) << "no English catalogue at all";
}

TEST(TextCatalogue, TheLanguageIsTheSettingElseTheSystemsElseEnglish) {
  // These two outrank LANG in a POSIX locale, so they are cleared to keep the machine's own
  // language from deciding the cases.
  test::ScopedEnv all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt);
  const struct {
    const char* lang;
    const char* setting;
    const char* chosen;
  } cases[] = {{"de_DE.UTF-8", "", "de"}, {"es_ES", "", "es"},   {"C", "", "en"},
               {"POSIX", "", "en"},       {"de_DE", "en", "en"}, {nullptr, "", "en"}};
  for (const auto& c : cases) {
    // LANG lasts for one case only. The part before the underscore is used, so de_DE.UTF-8 gives
    // de, while C and POSIX name no language and give en.
    test::ScopedEnv lang("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
    EXPECT_EQ(chosenLanguage(c.setting), c.chosen) << (c.lang ? c.lang : "(unset)") << " / " << c.setting;
  }
}

}  // namespace
}  // namespace vm
