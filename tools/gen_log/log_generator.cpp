/*
 * Writes a synthetic gas log as comma-separated text and returns the facts it was built from.
 * writeLog() first turns the minutes of the shape into whole lines and drops the dips that do not
 * fit; only then does it walk the lines. For each line gasFraction() gives the share of gas left,
 * drift and sensitivity scale the level, noise is mixed in and writeValue() prints the result. One
 * Random serves the whole log in column order, so an added or removed draw changes the noise after
 * it.
 */
#include "log_generator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace bremlo::tools {
namespace {

// The levels of the ten gases: partial pressures as the analyser logs them.
constexpr const char* kNames[] = {"H2", "CO2", "O2", "N2", "H2O", "Ar", "He", "CH4", "CO", "N2O"};
// Same order as kNames: facts.column indexes both, and kColumns must equal their length.
constexpr double kLevels[] = {2.1e-10, 8.4e-11, 3.3e-9,  1.2e-8,  5.6e-10,
                              1.4e-10, 7.7e-12, 2.9e-12, 4.1e-11, 6.3e-13};
constexpr int kColumns = 10;

// A small generator with the same sequence on every platform.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [-1, 1).
    double symmetric() { return static_cast<double>(next() >> 11) * 0x1.0p-52 - 1.0; }
    // Standard normal, by the polar method.
    double normal() {
        // Points outside the unit circle are drawn again, and so is the centre, where the
        // logarithm is infinite. One value therefore uses a varying number of draws.
        for (;;) {
            const double u = symmetric();
            const double v = symmetric();
            const double s = u * u + v * v;
            if (s > 0 && s < 1) return u * std::sqrt(-2 * std::log(s) / s);
        }
    }

  private:
    std::uint64_t state_;
};

// The value must lie in 0 to 99 to give two digits, so writeTime() splits the year: 2024 becomes
// 20 and 24. No terminating null is written.
char* writeTwo(char* p, int value) {
    *p++ = static_cast<char>('0' + value / 10);
    *p++ = static_cast<char>('0' + value % 10);
    return p;
}

char* writeTime(char* p, DateTime t) {
    const CivilTime c = t.civil();
    p = writeTwo(p, c.year / 100);
    p = writeTwo(p, c.year % 100);
    *p++ = '/';
    p = writeTwo(p, c.month);
    *p++ = '/';
    p = writeTwo(p, c.day);
    *p++ = ' ';
    p = writeTwo(p, c.hour);
    *p++ = ':';
    p = writeTwo(p, c.minute);
    *p++ = ':';
    p = writeTwo(p, c.second);
    return p;
}

// The line's place in a dip: its distance from the nearer end of the dip (0 for its first and last
// line), or -1 outside the dips.
std::int64_t placeInDip(std::int64_t line, const LogFacts& facts) {
    if (facts.dips == 0) return -1;
    // Dips start half a period in and then once a period. frontFraction() and writeLog() use the
    // same start, so the three must change together.
    const std::int64_t first = facts.periodLines / 2;
    if (line < first) return -1;
    const std::int64_t index = (line - first) / facts.periodLines;
    if (index >= facts.dips) return -1;
    const std::int64_t into = (line - first) % facts.periodLines;
    if (into >= facts.dipLines) return -1;
    return std::min(into, facts.dipLines - 1 - into);
}

// The cumulative normal distribution. Going through erfc keeps its precision far below zero, where
// 1 + erf would cancel out.
double normalFraction(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// The fraction of the gas at a line of a Front log: the bottom and the front's rise above it.
double frontFraction(std::int64_t line, const LogFacts& facts, const LogShape& shape) {
    const std::int64_t first = facts.periodLines / 2;
    if (facts.dips == 0 || line < first) return 1;
    const std::int64_t index = (line - first) / facts.periodLines;
    if (index >= facts.dips) return 1;
    // Minutes since this period's dip began. dipLines plays no part: the front keeps rising until
    // the next dip starts, which drops the gas to the bottom again.
    const double minutes = static_cast<double>((line - first) % facts.periodLines) * shape.stepSeconds / 60.0;
    // The index counts from 0 but capacityFactor() counts dips from 1. Less capacity moves the
    // half-way point of the rise earlier.
    const double tau = shape.frontT50Minutes * capacityFactor(shape, static_cast<int>(index) + 1);
    const double rise =
        shape.shape == DipShape::YoonNelson
            ? 1 / (1 + std::exp(shape.frontRatePerMinute * (tau - minutes)))
            : normalFraction((minutes - tau) / (shape.frontWidthMinutes +
                                                static_cast<double>(index) * shape.frontWidenMinutes));
    // At minutes equal to tau the rise is 0.5, so a depth of 100 gives 0.01 + 0.99 * 0.5 = 0.505.
    return 1 / shape.depth + (1 - 1 / shape.depth) * rise;
}

// The fraction of the gas at a line: 1 outside the dips, 1 / depth at the bottom.
double gasFraction(std::int64_t line, const LogFacts& facts, const LogShape& shape, int shoulderLines) {
    if (shape.shape == DipShape::Front || shape.shape == DipShape::YoonNelson)
        return frontFraction(line, facts, shape);
    const std::int64_t nearest = placeInDip(line, facts);
    if (nearest < 0) return 1;
    switch (shape.shape) {
        case DipShape::Rectangular:
            return 1 / shape.depth;
        case DipShape::Sloped:
            if (nearest >= shoulderLines) return 1 / shape.depth;
            // Dividing by shoulderLines + 1 puts even the first line below the full level. With 4
            // shoulder lines and depth 10 the lines are 0.82, 0.64, 0.46 and 0.28, then 0.1.
            return 1 - (1 - 1 / shape.depth) * static_cast<double>(nearest + 1) / (shoulderLines + 1);
        case DipShape::Steep:
        case DipShape::Front:
        case DipShape::YoonNelson:
            break;
    }
    // Steep edges over a few lines on each side, a flat bottom between them.
    const int edge = std::max(1, std::min(3, facts.dipLines / 4));
    // The edge falls by equal ratios, not equal steps: with 12 dip lines and depth 100 the edge is
    // 3 lines, at 0.316, 0.1 and 0.0316 before the bottom of 0.01.
    const double depthFraction = nearest >= edge ? 1.0 : static_cast<double>(nearest + 1) / (edge + 1);
    return std::pow(shape.depth, -depthFraction);
}

}  // namespace

// The share of the capacity left at a dip, counted from 1. Linear takes its rate in percent and
// already applies it to the first dip: a rate of 2 gives 0.98, then 0.96. The other two decays
// start at 1 and approach the plateau.
double capacityFactor(const LogShape& shape, int dip) {
    const double n = dip;
    switch (shape.decay) {
        case CapacityDecay::None:
            break;
        case CapacityDecay::Linear:
            return 1 - shape.decayRate * n / 100;
        case CapacityDecay::Exponential:
            return shape.decayPlateau + (1 - shape.decayPlateau) * std::exp(-shape.decayRate * (n - 1));
        case CapacityDecay::Residual:
            return 1 / (1 / (1 - shape.decayPlateau) + shape.decayRate * (n - 1)) + shape.decayPlateau;
    }
    return 1;
}

// The minute at which an undecayed front has risen to the fraction, the inverse of the rise in
// frontFraction(). The fraction leaves out the 1 / depth floor and must lie strictly between 0 and
// 1; 0.5 gives frontT50Minutes.
double frontMinutes(const LogShape& shape, double fraction) {
    if (shape.shape == DipShape::YoonNelson)
        return shape.frontT50Minutes + std::log(fraction / (1 - fraction)) / shape.frontRatePerMinute;
    double low = -40;
    double high = 40;
    // Bisection works because normalFraction() only rises. 200 halvings are more than a double can
    // resolve.
    for (int i = 0; i < 200; ++i) {
        const double middle = (low + high) / 2;
        (normalFraction(middle) < fraction ? low : high) = middle;
    }
    return shape.frontT50Minutes + (low + high) / 2 * shape.frontWidthMinutes;
}

// Prints seven significant digits and an exponent of at least two, as in 1.200000E-08, and returns
// the new end without a terminating null. Zero becomes 0.000000E+00.
char* writeValue(char* p, double value, char exponentLetter) {
    if (value < 0) {
        *p++ = '-';
        value = -value;
    }
    int exponent = 0;
    std::int64_t mantissa = 0;
    if (value > 0) {
        exponent = static_cast<int>(std::floor(std::log10(value)));
        mantissa = static_cast<std::int64_t>(std::llround(value / std::pow(10.0, exponent) * 1e6));
        // Rounding can carry into an eighth digit: 9.99999996e-11 gives 10000000, which becomes
        // 1000000 with the exponent raised to -10. The other branch corrects an exponent that came
        // out one too high.
        if (mantissa >= 10000000) {
            mantissa /= 10;
            ++exponent;
        } else if (mantissa < 1000000) {
            mantissa *= 10;
            --exponent;
        }
    }
    char digits[8];
    for (int i = 6; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + mantissa % 10);
        mantissa /= 10;
    }
    *p++ = digits[0];
    *p++ = '.';
    std::memcpy(p, digits + 1, 6);
    p += 6;
    *p++ = exponentLetter;
    *p++ = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude >= 100) *p++ = static_cast<char>('0' + magnitude / 100);
    *p++ = static_cast<char>('0' + magnitude / 10 % 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
    return p;
}

QStringList valueColumns() {
    QStringList names;
    for (const char* name : kNames) names << QLatin1String(name);
    return names;
}

LogFacts writeLog(const LogShape& shape, std::FILE* out) {
    LogFacts facts;
    facts.lines = shape.lines;
    // An unknown name gives -1: no column then gets dips, and the reported level is that of the
    // first column.
    facts.column = static_cast<int>(valueColumns().indexOf(shape.column));
    facts.level = kLevels[std::max(0, facts.column)];
    facts.zero = shape.zeroFraction * facts.level;
    facts.bottom = facts.zero + (facts.level - facts.zero) / shape.depth;
    const double linesPerMinute = 60.0 / shape.stepSeconds;
    if (shape.cycles >= 0) {
        facts.dips = shape.cycles + 1;
        facts.periodLines = std::max<std::int64_t>(1, shape.lines / facts.dips);
    } else {
        facts.periodLines = std::max<std::int64_t>(1, std::llround(shape.periodMinutes * linesPerMinute));
        facts.dips =
            static_cast<int>(std::clamp<std::int64_t>(shape.lines / facts.periodLines + 1, 0, 1 << 30));
    }
    // At least one line and at most half a period, so that neighbouring dips cannot overlap.
    facts.dipLines =
        static_cast<int>(std::clamp<std::int64_t>(std::llround(shape.dipMinutes * linesPerMinute), 1,
                                                  std::max<std::int64_t>(1, facts.periodLines / 2)));
    // Only dips that end inside the log count; the first starts half a period in.
    while (facts.dips > 0 &&
           facts.periodLines / 2 + std::int64_t(facts.dips - 1) * facts.periodLines + facts.dipLines >
               shape.lines)
        --facts.dips;

    facts.firstDipLine = facts.periodLines / 2;
    const int shoulderLines = static_cast<int>(std::clamp<std::int64_t>(
        std::llround(shape.shoulderMinutes * linesPerMinute), 0, facts.dipLines / 2));
    const std::int64_t stepLine =
        shape.sensitivityFromDip > 0 ? std::int64_t(shape.sensitivityFromDip) * facts.periodLines : -1;

    // The desorption peak's height above the level: its share of the dip's gas over its length.
    const std::int64_t peakDelay = std::llround(linesPerMinute);
    const std::int64_t peakLines = std::llround(shape.desorptionMinutes * linesPerMinute);
    double peakHeight = 0;
    if (shape.desorptionShare > 0 && peakLines > 0 && facts.dips > 0 && shape.shape != DipShape::Front &&
        shape.shape != DipShape::YoonNelson) {
        // gasFraction() reads the dip count, period and dip length, so these must be final by now.
        // The first dip stands for the others, which have the same form in these shapes. A
        // 10-minute rectangular dip of depth 10 lacks 9 gas minutes; a share of 0.5 over 3 minutes
        // gives a height of 1.5.
        double gasMinutes = 0;
        for (int into = 0; into < facts.dipLines; ++into)
            gasMinutes += 1 - gasFraction(facts.firstDipLine + into, facts, shape, shoulderLines);
        gasMinutes /= linesPerMinute;
        peakHeight = shape.desorptionShare * gasMinutes / (static_cast<double>(peakLines) / linesPerMinute);
    }

    std::fputs("\"Tid\",\"ms\"", out);
    for (const char* name : kNames) std::fprintf(out, ",\"%s\"", name);
    std::fputs(",\r\n", out);

    Random random(shape.seed);
    const char letter = shape.lowerCaseExponent ? 'e' : 'E';
    std::vector<char> buffer(1 << 20);
    std::size_t used = 0;
    for (std::int64_t line = 0; line < shape.lines; ++line) {
        // A line must fit in the 512 bytes kept free, because the writers below do not check the
        // end of the buffer. Its time, milliseconds, ten values and separators need fewer than
        // 200.
        if (buffer.size() - used < 512) {
            std::fwrite(buffer.data(), 1, used, out);
            used = 0;
        }
        char* p = buffer.data() + used;
        const std::int64_t seconds = line * shape.stepSeconds;
        p = writeTime(p, shape.start.addSeconds(seconds));
        p += std::snprintf(p, 24, ",%lld", static_cast<long long>(seconds * 1000));
        double gas = gasFraction(line, facts, shape, shoulderLines);
        if (peakHeight > 0 && line >= facts.firstDipLine) {
            // Negative during the dip and the minute after it. A peak longer than the remaining
            // period is cut off where the next dip starts.
            const std::int64_t into =
                (line - facts.firstDipLine) % facts.periodLines - facts.dipLines - peakDelay;
            if ((line - facts.firstDipLine) / facts.periodLines < facts.dips && into >= 0 && into < peakLines)
                gas += peakHeight;
        }
        // Drift grows linearly from the start: 2 percent per hour gives 1.03 after 5400 seconds.
        double scale = 1 + shape.driftPercentPerHour / 100 * static_cast<double>(seconds) / 3600;
        if (stepLine >= 0 && line >= stepLine) scale *= shape.sensitivity;
        for (int c = 0; c < kColumns; ++c) {
            double value = 0;
            // Gaussian noise is added after the dip and keeps its size at the bottom. Uniform
            // noise multiplies the level first, so it shrinks with the gas. Drift of the other
            // columns applies to the uniform kind only.
            if (shape.gaussianNoise) {
                const double clean =
                    c == facts.column ? facts.zero + (kLevels[c] * scale - facts.zero) * gas : kLevels[c];
                value = clean + shape.noise * kLevels[c] * random.normal();
            } else {
                value = kLevels[c] * (1.0 + shape.noise * random.symmetric());
                if (c == facts.column && (gas != 1 || scale != 1 || facts.zero != 0))
                    value = facts.zero + (value * scale - facts.zero) * gas;
                else if (c != facts.column && shape.driftEveryColumn)
                    value *= scale;
            }
            *p++ = ',';
            p = writeValue(p, value, letter);
        }
        *p++ = ',';
        *p++ = '\r';
        *p++ = '\n';
        used = static_cast<std::size_t>(p - buffer.data());
    }
    // Writes what is left in the buffer. The stream stays open for the caller.
    std::fwrite(buffer.data(), 1, used, out);
    return facts;
}

}  // namespace bremlo::tools
