/*
 * Reads and writes Atom spreadsheet feeds and checks the entries that come out. A worksheet feed
 * gives titles with the addresses of their cell feeds, a cell feed gives rows, columns, values and
 * names, and tab-separated text gives cells with the same fields. The parsers take whole documents
 * as strings and throw FeedError, with the reason in its text, when a document cannot be used.
 * Written feeds go back through the parsers, so the writers and readers are held to the same
 * format.
 */
#include <gtest/gtest.h>

#include "platform/web/SpreadsheetFeed.h"

namespace vm {
namespace {

TEST(SpreadsheetFeed, NamespacesAreMatchedByUriWhateverThePrefix) {
  // The Atom namespace under a prefix, the sheets namespace under another, and
  // look-alike elements of a foreign namespace that must be ignored.
  const std::string worksheets = R"(<?xml version="1.0"?>
<a:feed xmlns:a="http://www.w3.org/2005/Atom" xmlns:x="urn:other">
  <a:entry>
    <a:title>PlayStore</a:title>
    <a:link rel="self" href="https://feeds.test/self"/>
    <a:link rel="http://schemas.google.com/spreadsheets/2006#cellsfeed" href="/feeds/cells/id/od6/public/full"/>
  </a:entry>
  <x:entry><x:title>not a worksheet</x:title></x:entry>
</a:feed>)";
  const auto entries = parseWorksheetFeed(worksheets, "https://feeds.test/feeds/worksheets/id/public/full");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].title, "PlayStore");
  // The link in the feed starts with a slash, so it replaces the whole path of the address given
  // as the second argument and keeps its scheme and host.
  EXPECT_EQ(entries[0].cellsFeedUrl, "https://feeds.test/feeds/cells/id/od6/public/full");

  const std::string cells = R"(<feed xmlns="http://www.w3.org/2005/Atom">
  <entry xmlns:sheet="http://schemas.google.com/spreadsheets/2006">
    <title>C3</title><sheet:cell row="3" col="3" inputValue="=A1">Game Name</sheet:cell>
  </entry>
  <entry xmlns:gs="urn:not-sheets"><title>D3</title><gs:cell row="3" col="4">ignored</gs:cell></entry>
</feed>)";
  // The second entry is an Atom entry, but its gs prefix stands for another namespace, so it has
  // no cell. That refuses the whole feed rather than skipping the entry.
  EXPECT_THROW(parseCellFeed(cells), FeedError) << "an entry without a cell of the sheets namespace";
  // Cuts the text before the second entry and closes the feed again, which leaves the valid entry
  // alone.
  const std::string good = cells.substr(0, cells.find("  <entry xmlns:gs")) + "</feed>";
  const auto read = parseCellFeed(good);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].row, 3);
  EXPECT_EQ(read[0].column, 3);
  // The element's text is the value, not the formula in inputValue.
  EXPECT_EQ(read[0].value, "Game Name");
  EXPECT_EQ(read[0].title, "C3");
}

TEST(SpreadsheetFeed, WrittenFeedsReadBackAsTheSameCells) {
  // Chosen for what could get lost on the way: characters that XML must escape, a column past Z
  // (28 = 26 + 2, so AB) and a letter outside ASCII.
  const std::vector<FeedCell> cells{{1, 1, "Game Name", "A1"}, {2, 28, "<&> \"quoted\"", "AB2"}, {9, 3, "ü", "C9"}};
  const auto read = parseCellFeed(writeCellFeed("http://127.0.0.1:1/cells", "S", cells));
  ASSERT_EQ(read.size(), cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(read[i].row, cells[i].row);
    EXPECT_EQ(read[i].column, cells[i].column);
    EXPECT_EQ(read[i].value, cells[i].value);
    EXPECT_EQ(read[i].title, cells[i].title);
  }
  const auto entries = parseWorksheetFeed(
      writeWorksheetFeed("http://h/w", {{"A", "http://h/c/0"}, {"B", "http://h/c/1"}}), "http://h/w");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].title, "B");
  EXPECT_EQ(entries[1].cellsFeedUrl, "http://h/c/1");
}

TEST(SpreadsheetFeed, BadFeedsAreRefusedWithTheReason) {
  // Each pair is a feed and a part of the error it must give. Rows count from 1, so 0 is refused,
  // and 2147483648 is one more than a 32-bit int holds, so it must be refused and not wrap round.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"<feed", "not XML"},
      {"<rss/>", "not an Atom <feed>"},
      {R"(<feed xmlns="http://www.w3.org/2005/Atom" xmlns:gs="http://schemas.google.com/spreadsheets/2006">)"
       R"(<entry><gs:cell row="0" col="1">x</gs:cell></entry></feed>)",
       "row is '0'"},
      {R"(<feed xmlns="http://www.w3.org/2005/Atom" xmlns:gs="http://schemas.google.com/spreadsheets/2006">)"
       R"(<entry><gs:cell row="1" col="99999">x</gs:cell></entry></feed>)",
       "col is '99999'"},
      {R"(<feed xmlns="http://www.w3.org/2005/Atom" xmlns:gs="http://schemas.google.com/spreadsheets/2006">)"
       R"(<entry><gs:cell row="2147483648" col="1">x</gs:cell></entry></feed>)",
       "row is '2147483648'"},
  };
  for (const auto& [xml, reason] : cases) {
    try {
      parseCellFeed(xml);
      // Reached only when the parser accepted the feed; without it such a case would pass
      // unnoticed.
      ADD_FAILURE() << "accepted " << xml;
    } catch (const FeedError& error) {
      EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(parseWorksheetFeed(R"(<feed xmlns="http://www.w3.org/2005/Atom"><entry><title>T</title></entry></feed>)",
                                  "http://h/"),
               FeedError)
      << "a worksheet without its cells-feed link";
}

TEST(SpreadsheetFeed, TabSeparatedTextGivesItsNonEmptyCellsWithTheirNames) {
  // The empty second line still counts, which puts z in row 3, and the tabs before it put it in
  // column 28. The carriage return ends the first line and does not become part of "c".
  const auto cells = cellsFromTsv("a\t\tc\r\n\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tz");
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].title, "A1");
  EXPECT_EQ(cells[1].title, "C1");
  EXPECT_EQ(cells[1].value, "c");
  EXPECT_EQ(cells[2].title, "AB3");
  EXPECT_EQ(cells[2].row, 3);
  EXPECT_EQ(cells[2].column, 28);
  // One and two letters cover 26 + 26 * 26 = 702 columns, so 702 is the last name with two letters
  // and 703 the first with three.
  EXPECT_EQ(cellTitle(1, 702), "ZZ1");
  EXPECT_EQ(cellTitle(1, 703), "AAA1");
}

}  // namespace
}  // namespace vm
