/*
 * Builds worksheets from tab-separated text and checks how they read back: where the header is
 * found, which rows count as data, how column names are matched and how cells turn into typed
 * values. Each test makes its sheet through test::sheetFromTsv with the fixture's log and a
 * locale, then asks the sheet or its rows for cells. Warnings go through the log into a capturing
 * sink, so a test can compare their exact texts and their number.
 */
#include <gtest/gtest.h>

#include "OnlineFixture.h"

namespace vm {
namespace {

using Quillop::Gdd::Sheet;

struct GddSheet : ::testing::Test {
  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  Log log;
  Locale locale;
  // The sink is attached before the test body runs, so warnings logged while a sheet is being
  // built are caught as well.
  void SetUp() override { log.addSink(capture); }
  std::vector<std::string> warnings() {
    std::vector<std::string> texts;
    for (const LogLine& line : capture->take())
      if (line.level == LogLevel::Warning) texts.push_back(line.text);
    return texts;
  }
};

TEST_F(GddSheet, ContentStartingAtRowThreeColumnCHasItsHeaderThereAndSkipsEmptyRows) {
  // Rows 1-2 and columns A-B are empty; row 5 holds only an empty cell inside the used area.
  const auto sheet = test::sheetFromTsv("S",
                                        "\n"
                                        "\n"
                                        "\t\tName\tScore\n"
                                        "\t\tAda\t3\n"
                                        "\n"
                                        "\t\t\t7\n",
                                        log, locale);
  EXPECT_EQ(sheet->Title(), "S");
  // Column numbers count from the used area, not from column A: Name stands in C and gets 0, Score
  // stands in D and gets 1.
  EXPECT_EQ(sheet->header, (std::map<std::string, int>{{"name", 0}, {"score", 1}}));
  EXPECT_EQ(sheet->cells.rows(), 3);
  EXPECT_EQ(sheet->cells.columns(), 2);
  EXPECT_EQ(sheet->validRows, (std::vector<bool>{true, false, true}));
  // `rows` leaves out the invalid row, so an index into it is not a row number: rows[1] carries
  // row 2.
  ASSERT_EQ(sheet->rows.size(), 2u);
  EXPECT_EQ(sheet->rows[0].row, 0);
  EXPECT_EQ(sheet->rows[1].row, 2);
  EXPECT_EQ(sheet->rows[0].ParseString("Name"), "Ada");
  EXPECT_EQ(sheet->rows[1].ParseString("Name"), "");  // left empty: absent, read as ""
  // GetCell takes the data row number, so 2 means the row holding 7, which is rows[1].
  EXPECT_EQ(sheet->GetCell(2, "Name"), std::nullopt);
  EXPECT_EQ(sheet->rows[1].ParseInt("score", 0), 7);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(GddSheet, EmptyAndDuplicateHeaderNamesWarnAndTheFirstColumnKeepsTheName) {
  // The second name is only blanks and counts as empty. The third becomes "gamename" once blanks
  // and case are dropped, which the first column already holds.
  const auto sheet = test::sheetFromTsv("PlayStore", "Game Name\t   \tgame  NAME\tURL\nA\tx\tB\tu\n", log, locale);
  EXPECT_EQ(warnings(),
            (std::vector<std::string>{"[PlayStore] Empty column name: B1", "[PlayStore] Duplicate column name: C1"}));
  // URL keeps number 3 although two columns before it got no name; the numbering is not closed up.
  EXPECT_EQ(sheet->header, (std::map<std::string, int>{{"gamename", 0}, {"url", 3}}));
  EXPECT_EQ(sheet->rows.at(0).ParseString("GAMENAME"), "A");
}

TEST_F(GddSheet, AMissingColumnWarnsAtEveryLookupAndGivesTheNeutralValue) {
  const auto sheet = test::sheetFromTsv("S", "Name\nAda\n", log, locale);
  const auto& row = sheet->rows.at(0);
  EXPECT_EQ(sheet->GetCell(0, "Poster URL"), std::nullopt);
  EXPECT_EQ(row.ParseString("Poster URL"), "");
  EXPECT_EQ(row.ParseInt("Poster URL", 9), 9);
  EXPECT_FLOAT_EQ(row.ParseFloat("Poster URL", 1.5f), 1.5f);
  EXPECT_FALSE(row.ParseBool("Poster URL"));
  EXPECT_TRUE(row.ParseSequence<std::string>("Poster URL", [](const std::string& s) { return s; }).empty());
  // One warning for each of the six lookups above, GetCell and the five readers, naming the column
  // in its normalised form.
  EXPECT_EQ(warnings(), std::vector<std::string>(6, "[S] No column posterurl"));
}

TEST_F(GddSheet, TypedReadersFollowTheirRules) {
  struct Case {
    const char* cell;
    std::int32_t asInt;  // default 99
    float asFloat;       // default -1
    bool asBool;
  };
  // "1,234.5" loses its grouping comma and reads as a float but not as an int. 3000000000 is above
  // the 32-bit maximum of 2147483647, so ParseInt falls back to 99. Among the numbers, 1 is true
  // while 12 is not.
  const std::vector<Case> cases{
      {"12", 12, 12.0f, false},      {"  -7  ", -7, -7.0f, false},      {"+5", 5, 5.0f, false},
      {"abc", 99, -1.0f, false},     {"12.5", 99, 12.5f, false},        {"1,234.5", 99, 1234.5f, false},
      {"2.5e3", 99, 2500.0f, false}, {"3000000000", 99, 3.0e9f, false}, {"inf", 99, -1.0f, false},
      {"  Yes ", 99, -1.0f, true},   {"TRUE", 99, -1.0f, true},         {"y", 99, -1.0f, true},
      {"1", 1, 1.0f, true},          {"no", 99, -1.0f, false},          {"0", 0, 0.0f, false},
      {"   ", 99, -1.0f, false},
  };
  std::string tsv = "Key\tPad\tValue\n";
  // The filled Key and Pad cells keep a row valid even when its value is blank, so row i stays
  // case i.
  for (const Case& c : cases) tsv += std::string("k\tp\t") + c.cell + "\n";
  const auto sheet = test::sheetFromTsv("S", tsv, log, locale);
  ASSERT_EQ(sheet->rows.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& row = sheet->rows[i];
    EXPECT_EQ(row.ParseInt("Value", 99), cases[i].asInt) << "'" << cases[i].cell << "'";
    EXPECT_FLOAT_EQ(row.ParseFloat("Value", -1.0f), cases[i].asFloat) << "'" << cases[i].cell << "'";
    EXPECT_EQ(row.ParseBool("Value"), cases[i].asBool) << "'" << cases[i].cell << "'";
  }
}

TEST_F(GddSheet, FloatsFollowTheLocaleDecimalPoint) {
  // With a comma as decimal point the dot only groups digits, so "1.234,5" is 1234.5.
  const Locale commaLocale(',', "dd.MM.yyyy");
  const auto sheet = test::sheetFromTsv("S", "V\n1.234,5\n2,5\n", log, commaLocale);
  EXPECT_FLOAT_EQ(sheet->rows.at(0).ParseFloat("V", 0), 1234.5f);
  EXPECT_FLOAT_EQ(sheet->rows.at(1).ParseFloat("V", 0), 2.5f);
}

TEST_F(GddSheet, SequencesDropBlanksAndKeepEmptyPieces) {
  const auto sheet = test::sheetFromTsv("S", "List\n1, 2,,3\n;a b;c|d\nsolo\n", log, locale);
  const auto asText = [](const std::string& s) { return s; };
  // std::stoi throws on an empty string, so an empty piece is mapped to -1, which also makes it
  // visible in the result.
  const auto asInt = [](const std::string& s) { return s.empty() ? -1 : std::stoi(s); };
  EXPECT_EQ(sheet->rows.at(0).ParseSequence<int>("List", asInt), (std::vector<int>{1, 2, -1, 3}));
  // The cell starts with a separator, so the first piece is empty; the blank inside "a b" goes
  // too.
  EXPECT_EQ(sheet->rows.at(1).ParseSequence<std::string>("List", asText, {';', '|'}),
            (std::vector<std::string>{"", "ab", "c", "d"}));
  // An empty separator list splits nothing, yet blanks are still dropped.
  EXPECT_EQ(sheet->rows.at(1).ParseSequence<std::string>("List", asText, {}), (std::vector<std::string>{";ab;c|d"}));
  EXPECT_EQ(sheet->rows.at(2).ParseSequence<std::string>("List", asText), (std::vector<std::string>{"solo"}));
}

TEST_F(GddSheet, CategoriesRunFromOneKeyToTheNextAndLeadingKeylessRowsBelongToNone) {
  const auto sheet = test::sheetFromTsv("S",
                                        "Key\tV\n"
                                        "\tlead\n"
                                        "A\t1\n"
                                        "\t2\n"
                                        "\t3\n"
                                        "B\t4\n"
                                        "\t5\n",
                                        log, locale);
  const auto groups = sheet->GetCategories("Key");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].ParseString("Key"), "A");
  EXPECT_EQ(groups[1].ParseString("Key"), "B");
  std::vector<std::string> first, second;
  // The row that carries the key is the first row of its own group, so A yields 1, 2 and 3.
  for (const auto& row : groups[0]) first.push_back(row.ParseString("V"));
  for (const auto& row : groups[1]) second.push_back(row.ParseString("V"));
  EXPECT_EQ(first, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(second, (std::vector<std::string>{"4", "5"}));
}

TEST_F(GddSheet, AHeaderWithoutDataHasNoRowsAndAWorksheetWithoutCellsCannotBeBuilt) {
  const auto headerOnly = test::sheetFromTsv("S", "\t\tName\n", log, locale);
  EXPECT_TRUE(headerOnly->rows.empty());
  EXPECT_TRUE(headerOnly->GetCategories("Name").empty());
  // Line breaks alone leave no cell to serve as the header, unlike the sheet above, which has a
  // header and merely no data.
  EXPECT_THROW(test::sheetFromTsv("Empty", "\n\n", log, locale), FeedError);
}

}  // namespace
}  // namespace vm
