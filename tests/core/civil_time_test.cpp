/*
 * Checks the conversion between calendar parts and a DateTime, and the counting of minutes and
 * seconds between two times. Valid parts go to a DateTime, then to a 14-digit key and back to
 * parts; invalid parts must give no value at all. Times are counted in seconds from 30 December
 * 1899, so earlier ones are negative.
 */
#include <gtest/gtest.h>

#include "core/civil_time.h"

using namespace bremlo;

TEST(DateTime, CivilRoundTripAcrossTheRange) {
    struct Case {
        int y, m, d, h, n, s;
        const char* key;
    };
    // The cases include both sides of the zero point, a leap day and the first and last years
    // tested, 1 and 9999.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, "18991230000000"}, {1899, 12, 29, 23, 59, 59, "18991229235959"},
        {2000, 2, 29, 12, 0, 0, "20000229120000"}, {2012, 12, 1, 14, 5, 9, "20121201140509"},
        {1, 1, 1, 0, 0, 0, "00010101000000"},      {9999, 12, 31, 23, 59, 59, "99991231235959"},
    };
    for (const Case& c : cases) {
        const auto t = DateTime::fromCivil(c.y, c.m, c.d, c.h, c.n, c.s);
        ASSERT_TRUE(t) << c.key;
        EXPECT_EQ(timeKey(*t), QLatin1String(c.key));
        const CivilTime back = t->civil();
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.day, c.d);
        EXPECT_EQ(back.second, c.s);
    }
    EXPECT_EQ(DateTime::fromCivil(1899, 12, 30)->seconds(), 0);
}

TEST(DateTime, InvalidPartsAreRefused) {
    EXPECT_FALSE(DateTime::fromCivil(2013, 2, 29));
    EXPECT_FALSE(DateTime::fromCivil(2012, 13, 1));
    EXPECT_FALSE(DateTime::fromCivil(2012, 1, 1, 24, 0, 0));
    EXPECT_FALSE(DateTime::fromCivil(2012, 1, 1, 0, 60, 0));
    EXPECT_TRUE(DateTime::fromCivil(2012, 2, 29));
}

// Each time is cut down to its whole minute before subtracting. From 10:00:59 to 10:01:00 is one
// second but counts as 1 minute. One second before zero belongs to minute -1, where rounding
// towards zero would give 0.
TEST(DateTime, MinuteCountsCutBothSides) {
    const DateTime a = *DateTime::fromCivil(2012, 1, 1, 10, 0, 59);
    EXPECT_EQ(minuteCount(a, *DateTime::fromCivil(2012, 1, 1, 10, 1, 0)), 1);
    EXPECT_EQ(minuteCount(a, *DateTime::fromCivil(2012, 1, 1, 9, 59, 59)), -1);
    EXPECT_EQ(minuteCount(DateTime(), DateTime().addSeconds(-1)), -1);
    EXPECT_EQ(secondCount(a, a.addMinutes(2)), 120);
}
