/*
 * Tests the text layer that reports and data files go through. TextWriter builds report lines: Tab
 * moves to a column counted from 1, numbers carry a sign place and a trailing blank, lines end in
 * CR LF, and Write makes comma records with quoted texts. InputFields reads fields split by commas
 * or line ends, quoted or bare, and stops the run with a RunStopped that names the file, the field
 * number and what was found. LooksLikeDecimalCommas decides whether a file's commas are decimal
 * marks, and the Left methods look ahead without moving the reader.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "shell/base/RunStopped.h"
#include "shell/base/TextRecords.h"
#include "support/TestFiles.h"

namespace vortel {
namespace {

using test::CrLf;

// The writer lives in its own block, so it is destroyed, and done writing, before the string is
// taken.
std::string Printed(const std::function<void(TextWriter&)>& print) {
    std::ostringstream out;
    {
        TextWriter w(out);
        print(w);
    }
    return out.str();
}

TEST(PrintLine, NumbersCarrySignBlankAndTrailingBlank) {
    EXPECT_EQ(Printed([](TextWriter& w) {
                  // Tab(15) pads " A" with 12 blanks to 14 characters, so " 2.5 " starts at column
                  // 15; those 19 characters take 20 more blanks to reach column 40.
                  w.Text(" ").Text("A").Tab(15).Number(2.5).Tab(40).Number(0.125).EndLine();
              }),
              " A" + std::string(12, ' ') + " 2.5 " + std::string(20, ' ') + " 0.125 \r\n");
    // A negative number puts its minus sign where the blank would go.
    EXPECT_EQ(Printed([](TextWriter& w) { w.Number(-3.25).EndLine(); }), "-3.25 \r\n");
    EXPECT_EQ(Printed([](TextWriter& w) { w.Number(std::int32_t{0}).EndLine(); }), " 0 \r\n");
}

TEST(PrintLine, TabPastTheColumnStartsANewLine) {
    // Twenty characters already pass column 15, so the line is ended and 14 blanks lead to it on
    // the next.
    EXPECT_EQ(
        Printed([](TextWriter& w) { w.Text(std::string(20, 'x')).Tab(15).Text("y").EndLine(); }),
        std::string(20, 'x') + "\r\n" + std::string(14, ' ') + "y\r\n");
    // Exactly at the column: nothing is added.
    EXPECT_EQ(
        Printed([](TextWriter& w) { w.Text(std::string(14, 'x')).Tab(15).Text("y").EndLine(); }),
        std::string(14, 'x') + "y\r\n");
}

TEST(PrintLine, AJoinMarkContinuesTheLineAcrossStatements) {
    EXPECT_EQ(Printed([](TextWriter& w) {
                  w.Text("Table");
                  w.Text(" 7").EndLine();
              }),
              "Table 7\r\n");
}

TEST(WriteRecord, TextsQuotedNumbersBare) {
    EXPECT_EQ(Printed([](TextWriter& w) { w.Write("Original means", 12.5, -0.25); }),
              "\"Original means\",12.5,-0.25\r\n");
    // Bytes beyond ASCII pass through unchanged inside the quotes.
    EXPECT_EQ(Printed([](TextWriter& w) { w.Write(std::int32_t{3}, -3.25, std::string("a\xe9")); }),
              "3,-3.25,\"a\xe9\"\r\n");
}

TEST(InputFields, ReadsMixedSeparatorsQuotesAndBlanks) {
    // Blanks around fields are dropped, a comma inside quotes stays in the text, and LF, CR LF and
    // commas all end a field.
    InputFields in("  \"Host, plant\" , 2,3\r\n 4.5\n\"x\"\r\n-1,  7 \n\n", "t.txt");
    EXPECT_EQ(in.ReadText("name"), "Host, plant");
    EXPECT_EQ(in.ReadAny("2").Number, 2);
    EXPECT_EQ(in.ReadInt32("3"), 3);
    EXPECT_EQ(in.ReadDouble("4"), 4.5);
    // A quoted field reads as text even through ReadAny.
    Variant v = in.ReadAny("5");
    EXPECT_FALSE(v.IsNumber);
    EXPECT_EQ(v.Text, "x");
    EXPECT_EQ(in.ReadDouble("6"), -1);
    EXPECT_FALSE(in.AtEnd());
    EXPECT_EQ(in.ReadInt32("7"), 7);
    EXPECT_TRUE(in.AtEnd());
    // Seven fields have been read, so the next one would be field 8.
    EXPECT_EQ(in.FieldNumber(), 7);
}

TEST(InputFields, CrOnlyLineEndsAndEmptyFields) {
    // A lone CR ends a line, and two commas in a row hold an empty field.
    InputFields in("a\rb,,c", "t.txt");
    EXPECT_EQ(in.ReadText("1"), "a");
    EXPECT_EQ(in.ReadText("2"), "b");
    EXPECT_EQ(in.ReadText("3"), "");
    EXPECT_EQ(in.ReadText("4"), "c");
    EXPECT_TRUE(in.AtEnd());
}

TEST(InputFields, FailuresNameFileFieldAndWhatWasFound) {
    InputFields in("name,abc", "data/t1.txt");
    in.ReadText("name");
    try {
        // The message gives the field's place, 2, its label and the kind expected.
        in.ReadDouble("sample size");
        FAIL() << "no error";
    } catch (const RunStopped& e) {
        EXPECT_EQ(std::string(e.what()),
                  "File \"data/t1.txt\", field 2 (sample size, a number): found \"abc\".");
    }
    try {
        // Reading past the last field fails naming field 3 and the end of the file.
        in.ReadText("parameter");
        FAIL() << "no error";
    } catch (const RunStopped& e) {
        EXPECT_EQ(std::string(e.what()),
                  "File \"data/t1.txt\", field 3 (parameter): found the end of the file.");
    }
    // 3000000000 is past the int32 limit of 2147483647.
    InputFields big("3000000000", "b.txt");
    EXPECT_THROW(big.ReadInt32("B"), RunStopped);
}

TEST(InputFields, MissingFileAndFolderAreRefused) {
    test::TempFolder tmp;
    EXPECT_THROW(InputFields::Open(tmp / "none.txt"), RunStopped);
    EXPECT_THROW(InputFields::Open(tmp.Path()), RunStopped);
    EXPECT_THROW(InputFields::Open(""), RunStopped);
    EXPECT_THROW(InputFields::Open("/dev/zero"), RunStopped);  // would be read without end
}

}  // namespace
}  // namespace vortel

namespace vortel {
namespace {

TEST(InputFields, DecimalCommasAreToldFromListsOfNumbers) {
    struct Case {
        const char* lines;
        int fields;
        bool commas;
    };
    const Case cases[] = {
        {"0,238425\r\n0,234484\r\n", 1, true},
        {"0,25\r1\r0,5\r-1\r", 1, true},           // whole values and the marker among them
        {"\r\n  0,25 \r\n\r\n-0,5\r\n", 1, true},  // blank lines and blanks around
        {"12,15\n", 1, true},                      // two whole numbers to a line look the same
        {"1,0,25\n2,0,5\n", 2, true},              // a serial number and a value
        {"1,0,25\n2,0,5\n", 1, false},
        {"0.25\n0.5\n", 1, false},
        {"0,25\n0.3\n", 1, false},     // a point anywhere: not a decimal comma file
        {"1\n2\n3\n0,5\n", 1, false},  // fewer than half the lines
        {"0, 25\n", 1, false},
        {"", 1, false},
    };
    // From the cases: commas count as decimal marks only when no point appears, blanks do not
    // follow the comma, at least half the lines have a comma, and each line holds its expected
    // fields once the commas are read as decimal marks; "1,0,25" fits 2 fields that way, not 1,
    // and an empty text is never a comma file.
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeDecimalCommas(c.lines, c.fields), c.commas) << c.lines;
}

TEST(InputFields, FieldsLeftAndLinesLeftDoNotMoveTheReader) {
    InputFields in("T,x\r\n1,2\r\n3\r\n-1\r\n4\r\n", "f");
    EXPECT_EQ(in.ReadText("name"), "T");
    // What is left of the first line is not a line of the rest.
    EXPECT_EQ(in.LinesLeft(), "\r\n1,2\r\n3\r\n-1\r\n4\r\n");
    // Counting stops at the -1 marker and leaves the reader on x, as the next read shows.
    EXPECT_EQ(in.CountFieldsLeft(), 4);  // x, 1, 2, 3: the marker ends the count
    EXPECT_EQ(in.ReadText("second"), "x");
    EXPECT_EQ(in.CountFieldsLeft(), 3);
}

}  // namespace
}  // namespace vortel
