// The rules for one log line: number rule, fixed date-time positions, heading to column-file lines.
#include <gtest/gtest.h>

#include <cmath>

#include "store/log_line.h"
#include "support/test_program.h"

using namespace bremlo;
using bremlo::test::at;

namespace {

// lineDateTime, lineTimeText and parseDataLine are given lines that have been through
// cleanLogLine. The quoted case relies on it: a quote left in front would shift the fixed date
// positions by one.
std::string cleaned(const char* raw) {
    std::string out;
    cleanLogLine(raw, out);
    return out;
}

}  // namespace

// The number ends at the first character that doesn't fit, and with no number at all the result is
// 0. D is an exponent letter like E. In 1.23456789012345678 the sixteenth digit, 6, raises the
// fifteenth from 5 to 6; in 9.99999999999999999e5 the rounding carries all the way up to 1e6.
TEST(LogNumber, LongestLeadingDecimalNumberRoundedTo15Digits) {
    const struct {
        const char* field;
        double value;
    } cases[] = {
        {"1.2E-10", 1.2e-10},
        {"3.5", 3.5},
        {"", 0},
        {"abc", 0},
        {" 12.5x", 12.5},
        {"1.083137e-011", 1.083137e-11},  // lower-case exponent of the analyser's exports
        {"-1.415928e-013", -1.415928e-13},
        {"2d3", 2000},
        {"2D-1", 0.2},
        {"1 2 . 5", 12.5},  // blanks inside the number are ignored
        {"- 4.5", -4.5},
        {"+7", 7},
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1E", 1},  // an exponent letter without digits is not part of the number
        {"1e+", 1},
        {"3E 2", 300},
        {"-", 0},
        {".", 0},
        {"-0", 0},
        {"0.1", 0.1},
        {"1.23456789012345678", 1.23456789012346},
        {"123456789012345678901234", 1.23456789012346e23},
        {"0.000000000000000000000000012345", 1.2345e-26},
        {"9.99999999999999999e5", 1e6},
        {"1e-400", 0},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = readLogNumber(c.field);
        ASSERT_TRUE(value.has_value()) << c.field;
        EXPECT_EQ(*value, c.value) << c.field;
        // -0 compares equal to 0, so the check before can't see it; the sign bit shows a zero that
        // came out negative.
        EXPECT_FALSE(std::signbit(*value) && *value == 0) << c.field;
    }
}

// Too large gives no value, while too small (1e-400 above) gives 0. The last exponent doesn't fit
// in a 32-bit integer either, so reading it mustn't wrap round to something small.
TEST(LogNumber, BeyondTheRangeOfADoubleIsNoValue) {
    EXPECT_FALSE(readLogNumber("1e400").has_value());
    EXPECT_FALSE(readLogNumber("-2.5D309").has_value());
    EXPECT_FALSE(readLogNumber("1e99999999999999").has_value());
}

TEST(LineDateTime, FixedCharacterPositions) {
    EXPECT_EQ(lineDateTime(cleaned("2012/12/03 10:15:30,5,1.2E-10,")), at(2012, 12, 3, 10, 15, 30));
    EXPECT_EQ(lineDateTime(cleaned("\"2012/02/29 23:59:59\"")), at(2012, 2, 29, 23, 59, 59));
    // 2011 isn't a leap year, unlike 2012 above. 2012/12/3 has one digit too few, which moves the
    // time one position to the left.
    for (const char* bad :
         {"2012/13/03 10:15:30", "2011/02/29 10:15:30", "2012/12/03 24:00:00", "2012/12/03 10:60:30",
          "2012/12/03 10:15", "2012/12/3 10:15:30,1", "Tid,ms,H2", "0000/12/03 10:15:30", ""}) {
        EXPECT_FALSE(lineDateTime(cleaned(bad)).has_value()) << bad;
    }
}

TEST(LineTimeText, DateWithSlashesBlankAndTwelveCharactersFrom11) {
    // The date gets slashes whatever separators the line has, and a line that ends early gives
    // fewer than twelve characters, without padding.
    const struct {
        const char* raw;
        const char* text;
    } cases[] = {
        {"2012/12/03 10:15:30.250,5,1.2E-10,", "2012/12/03  10:15:30.25"},
        {"2012/12/03 10:15:30,5,1.2E-10,", "2012/12/03  10:15:30,5,"},
        {"2012/12/03 10:15:30", "2012/12/03  10:15:30"},
        {"2012.12.03x10:15:30,1", "2012/12/03 x10:15:30,1"},
    };
    for (const auto& c : cases) {
        char text[kMaxTimeTextBytes];
        const int n = lineTimeText(cleaned(c.raw), text);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(n)), c.text) << c.raw;
    }
    // Characters, not bytes: an "ø" after the time is one character of the twelve.
    char text[kMaxTimeTextBytes];
    // The twelve are the blank, eight for the time, the comma, ø and x. They take 13 bytes, as ø
    // is two in UTF-8, so a cut by bytes would lose the x.
    const int n = lineTimeText(cleaned("2012/12/03 10:15:30,\xc3\xb8xyz"), text);
    EXPECT_EQ(QString::fromUtf8(text, n), QStringLiteral("2012/12/03  10:15:30,øx"));
}

TEST(DataLine, FieldsThreeToTheLastButOneAreTheValues) {
    LogRow row;
    ASSERT_EQ(parseDataLine(cleaned("2012/12/03 10:15:30,5,1.2E-10,3.5,"), row), LineFault::None);
    EXPECT_EQ(row.time, at(2012, 12, 3, 10, 15, 30).seconds());
    ASSERT_EQ(row.valueCount, 2);
    EXPECT_EQ(row.values[0], 1.2e-10);
    EXPECT_EQ(row.values[1], 3.5);

    // The same row is used again, so the count has to drop from 2 to 1. Without a closing comma
    // 3.5 is the last field and isn't taken.
    ASSERT_EQ(parseDataLine(cleaned("2012/12/03 10:15:30,5,1.2E-10,3.5"), row), LineFault::None);
    EXPECT_EQ(row.valueCount, 1);

    const struct {
        const char* raw;
        LineFault fault;
    } faults[] = {
        {"2012/12/03 10:15:30,5,1", LineFault::FieldCount},
        {"2012/12/03 10:15:30,5,1,2,3,4,5,6,7,8,9,10,11,", LineFault::FieldCount},
        {"2012/12/03 10:15:30,5,1,2,3,4,5,6,7,8,9,10,", LineFault::None},
        {"2012/12/32 10:15:30,5,1,", LineFault::DateTime},
        {"2012/12/03 10:15:30,5,1e999,", LineFault::Number},
    };
    for (const auto& c : faults) EXPECT_EQ(parseDataLine(cleaned(c.raw), row), c.fault) << c.raw;
}

// The letter follows the field's position: in Tid,ms,H2,,O2 the empty fourth field gets no line,
// yet O2 keeps E. An empty third field does get one, with a blank name. Unlike in a data line, the
// last field counts even without a closing comma.
TEST(Heading, ColumnFileLinesFromTheThirdField) {
    const QString blanks(20, QLatin1Char(' '));
    const struct {
        QByteArray heading;
        QStringList lines;
    } cases[] = {
        {"Tid,Tid2,H2,CO2,O2,", {"H2" + blanks + "[C]", "CO2" + blanks + "[D]", "O2" + blanks + "[E]"}},
        {"Tid,ms,,CO2", {blanks + "[C]", "CO2" + blanks + "[D]"}},
        {"Tid,ms,H2,,O2", {"H2" + blanks + "[C]", "O2" + blanks + "[E]"}},
        {"\"Tid\",\"ms\",\"m/z \"\"44\"\"\",\"N2/CO\"",
         {"m.z 44" + blanks + "[C]", "N2.CO" + blanks + "[D]"}},
        {"Tid,ms", {}},
        {"   ", {}},
        {"Tid,ms, CO2 ", {" CO2 " + blanks + "[C]"}},
        {"Tid,ms,Vann \xe6\xf8\xe5", {QStringLiteral("Vann æøå") + blanks + "[C]"}},  // Windows-1252
    };
    for (const auto& c : cases) EXPECT_EQ(headingColumnLines(c.heading), c.lines) << c.heading.constData();
}

// 31 fields go in and fields 3 to 29 come out, 29 - 3 + 1 = 27 lines. Field n is at index n - 3,
// so K12 is at 9. Æ, Ø and Å follow Z, which makes Å the 29th letter and the last one there is.
TEST(Heading, NoLinesAfterThe29thField) {
    QByteArray heading = "Tid,ms";
    for (int i = 3; i <= 31; ++i) heading += ",K" + QByteArray::number(i);
    const QStringList lines = headingColumnLines(heading);
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines.first(), "K3" + QString(20, QLatin1Char(' ')) + "[C]");
    EXPECT_EQ(lines.at(9), "K12" + QString(20, QLatin1Char(' ')) + "[L]");
    EXPECT_EQ(lines.last(), "K29" + QString(20, QLatin1Char(' ')) + QStringLiteral("[Å]"));
}
