// Date-time and number text by the regional settings, each test setting its own locale.
#include <gtest/gtest.h>

#include "core/regional.h"
#include "support/test_program.h"

using namespace bremlo;
using bremlo::test::at;

namespace {

// The locales are built from fixed names, so the expected texts don't depend on the settings of
// the machine that runs the tests.
const QLocale kNorwegian(QStringLiteral("nb_NO"));
const QLocale kAmerican(QStringLiteral("en_US"));

}  // namespace

// Each case is checked in both directions: dateTimeText must give the text, and parseDateTime must
// turn that text back into the same number of seconds. A time alone therefore reads back onto the
// zero date, 30.12.1899. When both shortenings could apply, at midnight on the zero date, the time
// wins: the text is 00:00:00, not 30.12.1899.
TEST(Regional, DateTimeTextAndBack) {
    const struct {
        QLocale locale;
        DateTime time;
        QString text;
    } cases[] = {
        {kNorwegian, at(2013, 1, 6, 14, 5, 9), QStringLiteral("06.01.2013 14:05:09")},  // no time-zone name
        {kNorwegian, at(2013, 1, 6, 0, 0, 0), QStringLiteral("06.01.2013")},   // midnight: the date alone
        {kNorwegian, at(1899, 12, 30, 7, 30, 0), QStringLiteral("07:30:00")},  // zero date: the time alone
        {kNorwegian, at(1899, 12, 30, 0, 0, 0), QStringLiteral("00:00:00")},
        {kAmerican, at(2013, 1, 6, 14, 5, 9), QStringLiteral("1/6/2013 2:05:09 PM")},  // four-digit year
        {kAmerican, at(2013, 12, 31, 0, 0, 0), QStringLiteral("12/31/2013")},
        {kAmerican, at(1899, 12, 30, 0, 0, 1), QStringLiteral("12:00:01 AM")},
        {kAmerican, at(1905, 3, 1, 23, 59, 59), QStringLiteral("3/1/1905 11:59:59 PM")},
    };
    for (const auto& c : cases) {
        const Regional regional(c.locale);
        EXPECT_EQ(regional.dateTimeText(c.time), c.text) << c.locale.name().toStdString();
        const std::optional<DateTime> back = regional.parseDateTime(c.text);
        // Stops the test here, because the next line reads through the optional and an empty one
        // has no value to read.
        ASSERT_TRUE(back.has_value()) << c.text.toStdString();
        EXPECT_EQ(back->seconds(), c.time.seconds()) << c.text.toStdString();
    }
}

// A text is refused as a whole. The date in "06.01.2013 25:00:00" is good, but the impossible hour
// still gives no value, and 31 February is not moved on into March.
TEST(Regional, ParseDateTimeRefusesOtherText) {
    const Regional regional(kNorwegian);
    for (const QString& text : {QString(), QStringLiteral("  "), QStringLiteral("i går"),
                                QStringLiteral("31.02.2013"), QStringLiteral("06.01.2013 25:00:00")})
        EXPECT_FALSE(regional.parseDateTime(text).has_value()) << text.toStdString();
}

// The decimal separator follows the locale, while the capital E of the exponent and the plain
// minus are the same in both.
TEST(Regional, NumberText) {
    const struct {
        QLocale locale;
        double value;
        QString text;
    } cases[] = {
        {kNorwegian, 1.2e-10, QStringLiteral("1,2E-10")},  // ASCII minus, not U+2212
        {kAmerican, 1.2e-10, QStringLiteral("1.2E-10")},
        {kNorwegian, 1234567.5, QStringLiteral("1234567,5")},  // no digit grouping
        {kAmerican, 1234567.5, QStringLiteral("1234567.5")},
        {kNorwegian, -0.25, QStringLiteral("-0,25")},
        {kNorwegian, 0, QStringLiteral("0")},
        {kNorwegian, 120, QStringLiteral("120")},
    };
    for (const auto& c : cases) EXPECT_EQ(Regional(c.locale).numberText(c.value), c.text);
    // queryNumber is static and takes no locale: it writes 1.2E-10 with a point, where numberText
    // under the Norwegian locale writes 1,2E-10.
    EXPECT_EQ(Regional::queryNumber(1.2e-10), QStringLiteral("1.2E-10"));
    EXPECT_EQ(Regional::queryNumber(-2.5), QStringLiteral("-2.5"));
}

// The other locale's separator is refused, not skipped as digit grouping, so "2,5" under the
// American locale gives no value instead of 25. Blanks around the number are accepted, blanks
// inside it are not.
TEST(Regional, ParseNumberWithTheLocalesDecimalSeparator) {
    const struct {
        QLocale locale;
        QString text;
        std::optional<double> value;
    } cases[] = {
        {kNorwegian, QStringLiteral("2,5"), 2.5},
        {kNorwegian, QStringLiteral(" 10 "), 10.0},
        {kNorwegian, QStringLiteral("1,2E-10"), 1.2e-10},
        {kNorwegian, QStringLiteral("−3"), -3.0},  // the Unicode minus the locale itself writes
        {kNorwegian, QStringLiteral("2.5"), std::nullopt},
        {kNorwegian, QStringLiteral("1 000"), std::nullopt},
        {kAmerican, QStringLiteral("2.5"), 2.5},
        {kAmerican, QStringLiteral("2,5"), std::nullopt},
        {kAmerican, QStringLiteral(""), std::nullopt},
        {kAmerican, QStringLiteral("abc"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Regional(c.locale).parseNumber(c.text), c.value) << c.text.toStdString();
}

// The blanks between the groups of three are written even when the groups before them are empty:
// 1234 has no millions and starts with one blank, 12 starts with two. Zero has no digit at all,
// which leaves just the two blanks. Above seven digits the first group grows, as in 12 345 678.
TEST(CountText, BlanksOfTheGroupsAreAlwaysPrinted) {
    const struct {
        qint64 count;
        const char* text;
    } cases[] = {
        {0, "  "},      {12, "  12"}, {1234, " 1 234"}, {1234567, "1 234 567"}, {12345678, "12 345 678"},
        {100, "  100"},
    };
    for (const auto& c : cases) EXPECT_EQ(countText(c.count), QString::fromLatin1(c.text)) << c.count;
}
