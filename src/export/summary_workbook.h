#pragma once

#include <QString>
#include <vector>

#include "analysis/cycle_data_file.h"

namespace bremlo {

inline constexpr char kSummarySuffix[] = "_Sammendrag.xlsx";

// What the sheet "Metode" records beside the settings.
struct SummaryFacts {
    CycleSearch search;
    AnalysisSettings settings;
    QString columnHeading;
    QString version;
    QString logName;
    qint64 lineCount = 0;
    std::vector<MethodLine> methods;  // the analysis's settings, interval, merged runs and formulas
    QString methodName;               // the method file applied, without its folder; empty for none
};

// Writes the summary workbook new at `path`: the sheet "Sammendrag" with one row per cycle under a
// frozen heading row, "Metode" with every setting used, "Graf" with a chart of Relativ kapasitet
// against Syklus, "Stabilitet" with the capacity's models over the cycles and a chart of the points,
// the chosen fit and its 95 % band; each sheet set up to print landscape, as wide as the page. No
// cell holds a number that is not finite. The file is put in place
// whole, as writeFileAtomically does. Throws FileError (WriteError for a failed write, with the
// writer library's own lines as its original).
void writeSummaryWorkbook(const QString& path, const std::vector<CycleFigures>& figures,
                          const SummaryFacts& facts);

}  // namespace bremlo
