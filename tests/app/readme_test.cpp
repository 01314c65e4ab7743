/*
 * Checks that README.md, docs/style.md and .ci/run agree with the project they describe. Each test
 * reads the documents afresh from the source tree and compares them with a live source: the
 * settings code, the program's --help output or the folders on disk. Searches are for exact text,
 * so a changed backquote or slash in a document counts as a mismatch. Tests that loop over found
 * names also demand a minimum count, since a loop over nothing would pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <regex>
#include <set>

#include "platform/settings/Settings.h"
#include "support/RunProgram.h"

namespace vm {
namespace {

// A file that cannot be opened reads as an empty string, so a missing document shows up as a
// failed search or emptiness check in the caller.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::filesystem::path kRoot = VELMARSH_SOURCE_DIR;

TEST(Readme, DocumentsEverySettingWithItsDefault) {
  const std::string readme = readFile(kRoot / "README.md");
  ASSERT_FALSE(readme.empty());
  // The generated table must appear as one unbroken piece of text, so even different spacing in a
  // cell fails.
  EXPECT_NE(readme.find(settingsMarkdownTable()), std::string::npos)
      << "README.md's settings table is out of date; paste settingsMarkdownTable() into it";
}

TEST(Readme, StartsWithTheTwoSetUpCommands) {
  std::istringstream lines(readFile(kRoot / "README.md"));
  std::string line;
  std::vector<std::string> commands;
  // Takes the first two lines that start with four spaces and "bash ", wherever they stand;
  // further commands are not looked at.
  while (std::getline(lines, line) && commands.size() < 2)
    if (line.rfind("    bash ", 0) == 0) commands.push_back(line);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_NE(commands[0].find("scripts/play.sh"), std::string::npos);
  EXPECT_NE(commands[1].find("scripts/test.sh"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(kRoot / "scripts" / "play.sh"));
  EXPECT_TRUE(std::filesystem::exists(kRoot / "scripts" / "test.sh"));
  EXPECT_NE(readFile(kRoot / ".ci" / "run").find("scripts/test.sh"), std::string::npos);
}

// The options table is one table (a blank line inside it would end it early)
// and names every option the program accepts.
TEST(Readme, TheOptionsTableIsWholeAndNamesEveryCommandLineOption) {
  std::istringstream lines(readFile(kRoot / "README.md"));
  std::string line, table;
  while (std::getline(lines, line) && line.rfind("| option | meaning |", 0) != 0) {
  }
  // The end-of-file flag tells a search that ran out of lines from one that stopped at the table's
  // header.
  ASSERT_FALSE(lines.eof()) << "README.md has no options table";
  while (std::getline(lines, line) && line.rfind('|', 0) == 0) table += line + "\n";

  const auto help = test::runProgram(test::velmarshBinary(), {"--help"});
  ASSERT_EQ(help.exitCode, 0) << help.err;
  std::set<std::string> options;
  // Captures the long name at a two-space indent, with or without "-h," before it: "  -h,--help"
  // gives "--help". Deeper-indented lines do not match.
  const std::regex option(R"(^  (?:-h,)?(--[a-z-]+))");
  std::istringstream helpLines(help.out);
  for (std::smatch m; std::getline(helpLines, line);)
    if (std::regex_search(line, m, option)) options.insert(m[1]);
  ASSERT_GE(options.size(), 10u) << help.out;
  options.erase("--help");
  // The lookahead demands that the name ends there: without it, a row for --settings would also
  // satisfy --set.
  for (const std::string& name : options)
    EXPECT_TRUE(std::regex_search(table, std::regex(name + "(?![a-z-])")))
        << name << " is missing from the options table";
}

TEST(Readme, TheLayoutTableNamesOnlyFoldersThatExist) {
  std::istringstream lines(readFile(kRoot / "README.md"));
  std::string line;
  int folders = 0;
  while (std::getline(lines, line)) {
    // This picks rows from any table whose first cell opens with a backquote, not just from the
    // layout table.
    if (line.rfind("| `", 0) != 0) continue;
    // Every `name/` in the first column is a folder of the project.
    const std::string first = line.substr(0, line.find(" |", 2));
    // Walks the cell one quoted name at a time. In "| `src/app/`" the quotes are at 2 and 11, so
    // the name is the 8 characters from 3; the search then goes on after the closing quote.
    for (std::size_t at = first.find('`'); at != std::string::npos; at = first.find('`', at + 1)) {
      const std::size_t end = first.find('`', at + 1);
      const std::string name = first.substr(at + 1, end - at - 1);
      at = end;
      // The trailing slash marks a folder; quoted names without it, such as options, are passed
      // over.
      if (name.empty() || name.back() != '/') continue;
      ++folders;
      EXPECT_TRUE(std::filesystem::is_directory(kRoot / name))
          << name << " is in the layout table but not in the project";
    }
  }
  EXPECT_GE(folders, 10) << "the layout table was found";
}

TEST(Readme, TheLayoutTableAndTheHouseStyleDescribeEveryFolderOfSrc) {
  const std::string readme = readFile(kRoot / "README.md");
  const std::string style = readFile(kRoot / "docs" / "style.md");
  int folders = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kRoot / "src")) {
    if (!entry.is_directory()) continue;
    ++folders;
    const std::string name = entry.path().filename().string();
    // The two documents write a folder differently: for src/play the README needs `src/play/` and
    // the style guide just `play`.
    EXPECT_NE(readme.find("`src/" + name + "/`"), std::string::npos)
        << "src/" << name << "/ is missing from the README's layout table";
    EXPECT_NE(style.find("`" + name + "`"), std::string::npos)
        << "src/" << name << "/ is missing from the layer order in docs/style.md";
  }
  EXPECT_GE(folders, 10);
}

TEST(Readme, TheHouseStyleOrdersEveryLibraryOfTheEngine) {
  const std::string readme = readFile(kRoot / "README.md");
  const std::string style = readFile(kRoot / "docs" / "style.md");
  int folders = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kRoot / "src" / "platform")) {
    if (!entry.is_directory()) continue;
    ++folders;
    const std::string name = entry.path().filename().string();
    // Here the style guide carries the prefix and the README does not: `platform/settings` in one,
    // `settings/` in the other.
    EXPECT_NE(style.find("`platform/" + name + "`"), std::string::npos)
        << "src/platform/" << name << "/ is missing from the engine's order in docs/style.md";
    EXPECT_NE(readme.find("`" + name + "/`"), std::string::npos)
        << "src/platform/" << name << "/ is missing from the README's layout table";
  }
  EXPECT_GE(folders, 10);
}

}  // namespace
}  // namespace vm
