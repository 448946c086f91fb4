#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>

#include "core/civil_time.h"

namespace bremlo::tools {

// How a dip falls and rises.
enum class DipShape {
    Steep,        // a few lines of edge on each side, falling by powers of the depth
    Rectangular,  // every line of the dip at the bottom
    Sloped,       // straight shoulders of shoulderMinutes on each side, in the value itself
    Front,        // a fall to the bottom at the dip's first line, then a breakthrough front: the
                  // fraction above the bottom is Φ((t − frontT50Minutes) / frontWidthMinutes), t in
                  // minutes from the dip's first line, until the next dip
    YoonNelson,   // as Front, the rise 1 / (1 + e^(k·(τ − t))) with τ = frontT50Minutes and
                  // k = frontRatePerMinute
};

// How the capacity of the dips falls from one to the next: the front's time τ (frontT50Minutes) of
// dip n (from 1) is τ · f(n). Front and YoonNelson dips only.
enum class CapacityDecay {
    None,         // f = 1
    Linear,       // f = 1 − decayRate · n / 100, decayRate in % per cycle
    Exponential,  // f = decayPlateau + (1 − decayPlateau) · e^(−decayRate · (n − 1))
    Residual,     // f = 1 / (1 / (1 − decayPlateau) + decayRate · (n − 1)) + decayPlateau
};

// The shape of a generated measurement log: a heading "Tid","ms" and ten quoted gas names with a
// closing comma, then one line per reading with ten values of small numbers in E notation. One
// column has dips: runs of readings far below its level, evenly spread, each a known number of
// lines long with steep edges, so that a cycle finder cuts one run per dip.
//
// The dip column reads S0 + (G - S0) * f * (1 + noise), f the fraction of the gas (1 outside the
// dips), S0 = zeroFraction * level, and G its level scaled by the sensitivity and the drift. With
// gaussianNoise every column reads its noise-free value plus normal noise of standard deviation
// noise * level, whatever the gas fraction (the analyser's own noise).
struct LogShape {
    std::int64_t lines = 40000;  // data lines
    std::uint64_t seed = 1;
    int stepSeconds = 3;  // between two readings
    QString column = QStringLiteral("CO2");
    int cycles = -1;             // when >= 0: cycles + 1 dips spread over the log (overrides periodMinutes)
    double periodMinutes = 200;  // from one dip to the next
    double dipMinutes = 20;      // length of a dip, its edges included
    double depth = 1000;         // the column's level divided by its value at the bottom of a dip
    bool lowerCaseExponent = false;
    DipShape shape = DipShape::Steep;
    double shoulderMinutes = 0;  // Sloped: the length of each shoulder, inside the dip
    double noise = 0.02;         // readings scatter by this fraction around their level
    bool gaussianNoise = false;
    double frontT50Minutes = 12;            // Front: the time of half the feed, from the dip's first line
    double frontWidthMinutes = 2;           // Front: the standard deviation of the front
    double frontWidenMinutes = 0;           // Front: the standard deviation grows this much a dip
    double frontRatePerMinute = 10.0 / 12;  // YoonNelson: k, so that k·τ = 10 for τ = 12 min
    CapacityDecay decay = CapacityDecay::None;
    double decayRate = 0;
    double decayPlateau = 0;     // q∞ or X_r as a fraction of the first dip's capacity
    double zeroFraction = 0;     // S0 as a fraction of the dip column's level
    double sensitivity = 1;      // the dip column's factor from the sensitivity step on
    int sensitivityFromDip = 0;  // n: the step lies halfway between dip n and dip n + 1, from 1 (0: none)
    double driftPercentPerHour = 0;
    bool driftEveryColumn = false;  // the drift is the analyser's: every column follows it
    // Steep, Rectangular and Sloped dips: a desorption peak after each dip, beginning a minute after
    // its last line and flat over desorptionMinutes, holding this share of the dip's gas (0: none).
    double desorptionShare = 0;
    double desorptionMinutes = 2;
    DateTime start = *DateTime::fromCivil(2012, 12, 3, 10, 15, 30);
};

// The ten value columns of the heading, letters C to L.
QStringList valueColumns();

struct LogFacts {
    std::int64_t lines = 0;
    int dips = 0;
    int dipLines = 0;
    std::int64_t periodLines = 0;
    int column = 0;  // 0-based among the value columns
    double level = 0;
    double bottom = 0;              // the noise-free value at the bottom of a dip
    double zero = 0;                // S0
    std::int64_t firstDipLine = 0;  // 0-based line of the first dip's first line
};

// The minutes from a Front or YoonNelson dip's first line until the fraction of the feed above the
// bottom is `fraction` (in (0, 1)), for a dip whose capacity factor is 1.
double frontMinutes(const LogShape& shape, double fraction);

// The factor f(n) of dip n's capacity (from 1), as `shape.decay` has it.
double capacityFactor(const LogShape& shape, int dip);

// A reading as the analyser writes it: "d.ddddddE-xx", with a minus sign before a negative value,
// "0.000000E+00" for zero and at least two exponent digits. `value` must be finite.
char* writeValue(char* p, double value, char exponentLetter);

// Writes the log to out, streamed; returns what it made. The shape must have a known column.
LogFacts writeLog(const LogShape& shape, std::FILE* out);

}  // namespace bremlo::tools
