#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#include "analysis/cycle_analysis.h"

namespace bremlo {

// The method: every setting of the analysis as a small text file the user names, so that another
// log is worked up exactly as the first. UTF-8, lines ended by CR LF; the heading line
// "innstilling;verdi", then one line per setting: its name as Bremlo.ini names it under [analysis],
// ";", its value (a number in the shortest C form, a name such as "linje", a column letter; empty for
// none).
inline constexpr char kMethodSuffix[] = "_Metode.txt";
inline constexpr char kMethodHeading[] = "innstilling;verdi";

// Each setting of `settings` as the file writes it, in the file's order.
std::vector<std::pair<QString, QString>> methodEntries(const AnalysisSettings& settings);
QByteArray methodText(const AnalysisSettings& settings);

// The settings of a method's text; a setting the file does not hold keeps its default. The fields are
// found by the heading line's names. Throws Error naming `fileName` and the line when the heading
// is missing, a setting is unknown or given twice, or its value is none of that setting's.
AnalysisSettings parseMethod(const QByteArray& text, const QString& fileName);

// Throws FileError when the file cannot be read, Error as parseMethod.
AnalysisSettings readMethodFile(const QString& fileName);
// Writes the file whole. Throws WriteError.
void writeMethodFile(const QString& fileName, const AnalysisSettings& settings);

}  // namespace bremlo
