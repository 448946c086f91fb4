#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/civil_time.h"
#include "core/window_port.h"
#include "support/test_program.h"

#include <ostream>

// Texts in test failures as text rather than as bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace bremlo::test {

enum class Export { Single, Combined };

// The settings fields the exports read.
struct ExportFields {
    QString text1 = QStringLiteral("10");
    QString text2 = QStringLiteral("120");
    QString text4 = QStringLiteral("1");
    QString text6 = QStringLiteral("3");
};

// A started program with the three workbook templates, columns "CO2", "H2O", ... and the settings
// fields set; tables and turning-point files are built by each test.
class ExportProgram : public TestProgram {
  public:
    explicit ExportProgram(const ExportFields& fields = {}, int columns = 10);

    void setFields(const ExportFields& fields);
    void writeTurningPoints(const QList<DateTime>& points);
    void insert(const std::vector<Line>& lines) { insertLines(session->connection(), lines); }

    // Cycles 1..count, one every 200 minutes from kCyclesStart (see cycleValues), lines every minute
    // from kCyclesStart to 200 minutes past the last turning point; writes and returns the turning points.
    QList<DateTime> insertCycles(int count);

    // The DatoTid_Tekst of the first line at that time, as the table holds it.
    QString lineText(DateTime t);

    // Runs a command with "r" typed as the base file name unless another answer is set.
    Outcome run(Export kind);

    QString output(const QString& name) const {
        return folder.file(QStringLiteral("\\Data_Bearbeidet\\") + name);
    }
    // The entries of the output folder, sorted; hidden and temporary files included.
    QStringList outputEntries() const;
    // Sheet 1's cells up to maxRow ("cells") and sheet 2's axis minima ("minima") of an output file.
    QJsonObject read(const QString& name, int maxRow) const;
    // True when the templates hold the bytes they held before the test.
    bool templatesUnchanged() const;
    // Takes the templates as they are now as the ones to keep (after a test prepared one).
    void keepTemplates();

  private:
    QMap<QString, QByteArray> templates_;
};

// The workbook reader's answers to the queries (see tests/export/workbook/read_workbook.py) for a file.
QJsonObject readWorkbook(const QString& path, const QStringList& queries);
QStringList strictXmlProblems(const QString& path);

// Lines every stepSeconds from first, count of them, each with the values value(time) gives.
std::vector<Line> evenLines(DateTime first, int count, int stepSeconds,
                            const std::function<std::vector<std::optional<double>>(DateTime)>& values);

// The first line of insertCycles; turning point k lies k × 200 minutes later.
DateTime cyclesStart();
DateTime cycleTurningPoint(int cycle);
// The values of a line of insertCycles: C follows the cycle (100 at 20 minutes before each turning
// point, 90 at 80 minutes after it, else a tenth of the minutes into the cycle), D the minutes since
// the start, E 2.5, F to J 1 to 5, K empty and L 42.
std::vector<std::optional<double>> cycleValues(DateTime t);
double cycleC(DateTime t);

inline constexpr const char* kTemplateNames[] = {"\\Mal_Sykluser.xlsx", "\\Mal_Alle_Adsorpsjon.xlsm",
                                                 "\\Mal_Alle_Desorpsjon.xlsm"};

}  // namespace bremlo::test
