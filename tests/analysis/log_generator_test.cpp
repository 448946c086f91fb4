/*
 * Generates logs of known shape and compares the values read back from them with closed formulas.
 * A LogShape goes into dipColumn, which has writeLog fill a temporary file, then parses one column
 * of it and hands out the LogFacts beside the values. The tests use those facts as the scale
 * (level, bottom) and as zero-based indexes into the returned vector (firstDipLine, periodLines).
 * A changed shape takes effect only through a new dipColumn call, which replaces the facts too.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "log_generator.h"

using namespace bremlo;
using namespace bremlo::tools;

namespace {

// The dip column's values of a generated log, read back with from_chars; a field that is not a
// whole number fails the test.
std::vector<double> dipColumn(const LogShape& shape, LogFacts& facts) {
    std::FILE* out = std::tmpfile();
    facts = writeLog(shape, out);
    // Writing leaves the file position after the last byte, so without this the read loop would
    // find nothing.
    std::rewind(out);
    std::string text;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;) text.append(chunk, n);
    std::fclose(out);
    std::vector<double> values;
    std::size_t at = text.find('\n') + 1;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        std::size_t field = at;
        // Two fields stand before the value columns, so column 0 begins after the second comma.
        for (int comma = 0; comma < facts.column + 2; ++comma) field = text.find(',', field) + 1;
        const std::size_t fieldEnd = text.find(',', field);
        double value = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + field, text.data() + fieldEnd, value);
        // from_chars stops without an error at the first character it can't use, so 1.5x passes on
        // ec alone; ptr shows that the whole field was read.
        EXPECT_TRUE(ec == std::errc() && ptr == text.data() + fieldEnd)
            << "line " << values.size() + 1 << ": " << text.substr(field, fieldEnd - field);
        values.push_back(value);
        at = end + 1;
    }
    return values;
}

}  // namespace

TEST(LogGenerator, WritesEveryValueAsTheAnalyserDoes) {
    struct Case {
        double value;
        const char* text;
    };
    // 9.9999999e-5 rounds up to 10.000000 at six decimals, so the mantissa must become 1.000000
    // and the exponent rise from -05 to -04. The last case needs a third exponent digit, and zero
    // still gets a signed two-digit one.
    for (const Case c :
         {Case{8.4e-11, "8.400000E-11"}, Case{0, "0.000000E+00"}, Case{-3.25e-12, "-3.250000E-12"},
          Case{9.9999999e-5, "1.000000E-04"}, Case{1.5e-120, "1.500000E-120"}}) {
        char buffer[32];
        char* end = writeValue(buffer, c.value, 'E');
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(end - buffer)), c.text);
    }
}

TEST(LogGenerator, ValuesAtAndBelowZeroAndTheBottomAboveAZeroLevel) {
    {
        SCOPED_TRACE("a level that falls through zero after an hour");
        LogShape shape;
        shape.lines = 2400;
        shape.noise = 0;
        shape.driftPercentPerHour = -100;
        shape.cycles = 0;
        LogFacts facts;
        const std::vector<double> values = dipColumn(shape, facts);
        ASSERT_EQ(values.size(), 2400u);
        EXPECT_EQ(values[1200], 0.0);
        EXPECT_LT(values[1201], 0.0);
        EXPECT_NEAR(values[2399], facts.level * (1 - 2399 * 3 / 3600.0), facts.level * 1e-6);
    }
    {
        SCOPED_TRACE("the bottom lies above the zero level");
        LogShape shape;
        shape.lines = 6000;
        shape.noise = 0;
        shape.zeroFraction = 0.2;
        shape.shape = DipShape::Rectangular;
        LogFacts facts;
        const std::vector<double> values = dipColumn(shape, facts);
        EXPECT_NEAR(*std::min_element(values.begin(), values.end()), facts.bottom, facts.bottom * 1e-6);
        // The dip divides only the part above the zero level by 1000: 0.2 + 0.8 / 1000 = 0.2008 of
        // the level.
        EXPECT_NEAR(facts.bottom, facts.level * (0.2 + 0.8 / 1000), facts.level * 1e-9);
    }
}

TEST(LogGenerator, AFrontAndGaussianNoise) {
    LogShape shape;
    shape.lines = 8000;
    shape.periodMinutes = 200;
    shape.shape = DipShape::Front;
    // So deep a dip leaves a bottom of about 1e-6 of the level, which the tolerances below can
    // absorb.
    shape.depth = 1e6;
    shape.noise = 0;
    LogFacts facts;
    std::vector<double> values = dipColumn(shape, facts);
    // The front is a normal distribution curve with its middle at 12 minutes and a spread of 2; 5
    // % lies 1.645 spreads earlier, at about 8.71 minutes.
    EXPECT_NEAR(frontMinutes(shape, 0.05), 12 - 1.6448536 * 2, 1e-6);
    EXPECT_NEAR(frontMinutes(shape, 0.5), 12, 1e-9);
    // 12 minutes in is the line 240 after the dip's first; the line before the dip is at the level.
    EXPECT_NEAR(values[facts.firstDipLine + 240] / facts.level, 0.5, 1e-6);
    EXPECT_NEAR(values[facts.firstDipLine + 160] / facts.level, 0.5 * std::erfc(2 / std::sqrt(2.0)), 1e-6);
    EXPECT_EQ(values[facts.firstDipLine - 1], facts.level);

    shape.noise = 0.02;
    shape.gaussianNoise = true;
    values = dipColumn(shape, facts);
    // The first 1 000 lines lie on the plateau: their spread is 2 % of the level.
    double sum = 0;
    double squares = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += values[i];
        squares += values[i] * values[i];
    }
    const double mean = sum / 1000;
    EXPECT_NEAR(mean / facts.level, 1, 0.003);
    EXPECT_NEAR(std::sqrt(squares / 1000 - mean * mean) / facts.level, 0.02, 0.002);
    // At the bottom the noise is the same size.
    double bottomSquares = 0;
    // These lines cover the first 5 minutes, at least 3.5 spreads before the middle, so the signal
    // is close to zero and the root mean square is the noise alone.
    for (int i = 0; i < 100; ++i) bottomSquares += std::pow(values[facts.firstDipLine + i] / facts.level, 2);
    EXPECT_NEAR(std::sqrt(bottomSquares / 100), 0.02, 0.006);
}

TEST(LogGenerator, AYoonNelsonFrontWhoseCapacityFallsByTheCycle) {
    LogShape shape;
    shape.lines = 12000;
    shape.stepSeconds = 4;
    shape.periodMinutes = 100;
    shape.shape = DipShape::YoonNelson;
    shape.depth = 1e6;
    shape.noise = 0;
    shape.decay = CapacityDecay::Linear;
    shape.decayRate = 0.4;
    LogFacts facts;
    const std::vector<double> values = dipColumn(shape, facts);
    EXPECT_NEAR(frontMinutes(shape, 0.5), 12, 1e-12);
    EXPECT_NEAR(frontMinutes(shape, 0.05), 12 - std::log(19.0) * 1.2, 1e-9);
    // Dip n's τ is 12 · (1 − 0.004 n) minutes in: half the feed there, 1 / (1 + e^(k·τ)) at its start.
    for (int n = 1; n <= 3; ++n) {
        const std::int64_t first = facts.firstDipLine + (n - 1) * facts.periodLines;
        const double tau = 12 * (1 - 0.004 * n);
        const std::int64_t at = first + std::llround(tau * 15);
        const double expected = 1 / (1 + std::exp(10.0 / 12 * (tau - static_cast<double>(at - first) / 15)));
        EXPECT_NEAR(values[at] / facts.level, expected, 1e-6) << "dip " << n;
        EXPECT_NEAR(values[first] / facts.level, 1 / (1 + std::exp(10.0 / 12 * tau)), 1e-6) << "dip " << n;
    }
    // The residual-capacity decay is 1 at the first dip and tends to X_r.
    shape.decay = CapacityDecay::Residual;
    shape.decayRate = 0.52;
    shape.decayPlateau = 0.075;
    EXPECT_DOUBLE_EQ(capacityFactor(shape, 1), 1);
    // The rate counts the cycles since the first dip: 1 / (1.0811 + 0.52) + 0.075 ≈ 0.6996. The
    // linear decay above differs, having already lost 0.4 % at dip 1.
    EXPECT_NEAR(capacityFactor(shape, 2), 1 / (1 / 0.925 + 0.52) + 0.075, 1e-15);
    shape.decay = CapacityDecay::Exponential;
    shape.decayRate = 0.1;
    shape.decayPlateau = 0.7;
    // Dip 11 is ten cycles after the first, so the exponent is -0.1 · 10 = -1 and the factor about
    // 0.810.
    EXPECT_NEAR(capacityFactor(shape, 11), 0.7 + 0.3 * std::exp(-1.0), 1e-15);
}
