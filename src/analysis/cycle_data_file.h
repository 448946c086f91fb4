#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "analysis/cycle_analysis.h"
#include "store/cycle_results.h"

namespace bremlo {

// What the cycle finder was asked: the first line of the file.
struct CycleSearch {
    QString letter;
    bool adsorption = true;
    double threshold = 0;
    double offsetMinutes = 0;
    double baselineMinutes = 10;
    double zero = 0;
};

// A blank run analysed as the sample is: its stoichiometric time t_b in minutes per cycle that has
// one, their mean and sample standard deviation (empty for one cycle).
struct BlankRun {
    QString source;  // the database's file name in the program folder
    std::vector<double> times;
    double mean = 0;
    std::optional<double> deviation;
};

// The file's content: the search, the runs it cut and the figures of each.
struct CycleData {
    CycleSearch search;
    std::vector<FoundRun> runs;
    std::vector<CycleFigures> figures;
    std::optional<double> intervalSeconds;  // the log's median sampling interval
    std::vector<MethodLine> methods;        // the head's lines after the search's
    std::optional<std::int64_t>
        runGapSeconds;              // the finder's largest gap inside a run, when the head names it
    std::optional<BlankRun> blank;  // the blank measured when the settings name a blank log (not in the file)
};

// The file: the search's line, the method's lines ("# name: value"), a heading line, one line per
// cycle; fields separated by ";", numbers
// in the shortest C form that reads back to the same double, date-times "yyyy-MM-dd HH:mm:ss",
// empty figures as empty fields, lines ended by CR LF.
QByteArray cycleDataText(const CycleData& data);
// The search and the runs of a file's text (the figures are read too); nullopt when the text is
// not of that form, or its search or runs are none the finder writes.
std::optional<CycleData> parseCycleData(const QByteArray& text);

// A number in the shortest C form that reads back to the same double.
QString cNumber(double value);
// "yyyy-MM-dd HH:mm:ss".
QString isoDateTime(DateTime t);
std::optional<DateTime> parseIsoDateTime(const QString& text);

}  // namespace bremlo
