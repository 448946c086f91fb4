#include "export/combined_export.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

#include "core/regional.h"
#include "core/system_text.h"
#include "core/textfiles.h"
#include "cycles/column_value.h"
#include "export/export_frame.h"
#include "export/workbook/workbook.h"
#include "store/database.h"
#include "store/schema.h"

namespace bremlo {
namespace {

constexpr int kClearedToRow = 2000;
constexpr int kMinuteColumn = 2;  // B: the template's minutes since the zero point, from column A
// The templates' chart ranges end at this row, as the single-cycle sheet does.
constexpr int kLastChartRow = 32767;
// Minutes: how far before the turning point the first maximum is sought, where the second search
// starts after it, and how far before the second maximum the zero point lies.
constexpr int kSearchMinutesBefore = 30;
constexpr int kSecondSearchFrom = 60;
constexpr int kZeroBeforeSecondMaximum = 10;

// The time of the first line, between the two times (both excluded), that holds the largest value
// of the column there. "order by ID" makes the first of equal maxima the first stored, whatever
// order the index hands them out in. A window without lines fails like reading past the end.
DateTime firstMaximum(Session& session, const QString& letter, DateTime from, DateTime to) {
    requireValueColumn(letter);
    const QString window =
        QStringLiteral(
            "format(DatoTid, 'YYYYMMDDHHNNSS') > '%1' and format(DatoTid, 'YYYYMMDDHHNNSS') < '%2'")
            .arg(windowKey(from), windowKey(to));
    RecordSet found = session.connection().openRecordSet(
        QStringLiteral("Select DatoTid from Datalinjer where %1 = (Select max(%1) from "
                       "DataLinjer where %2) and %2 order by ID")
            .arg(letter, window));
    if (found.eof())
        throw DbError(QCoreApplication::translate("Bremlo", "Ingen linje i søkevinduet etter %1 og før %2")
                          .arg(session.regional().dateTimeText(from), session.regional().dateTimeText(to)));
    return found.value(0).toDateTime();
}

// A failure while run `run` is read, its details naming the run.
ExportError runFailure(int run, const std::exception& failure) {
    const auto* error = dynamic_cast<const Error*>(&failure);
    return ExportError(QCoreApplication::translate("Bremlo", "Syklus %1: %2")
                           .arg(run)
                           .arg(error != nullptr ? error->text() : failureDetails(failure)),
                       error != nullptr ? error->original() : QString());
}

}  // namespace

DateTime FinnNullPunktAdsorpsjon(Session& session, DateTime turningPoint, const QString& letter,
                                 int minutesBefore) {
    const DateTime m =
        firstMaximum(session, letter, turningPoint.addMinutes(-kSearchMinutesBefore), turningPoint);
    return m.addMinutes(-minutesBefore);
}

DateTime FinnNullPunktDesorpsjon(Session& session, DateTime turningPoint, const QString& letter, int period) {
    const DateTime m1 =
        firstMaximum(session, letter, turningPoint.addMinutes(-kSearchMinutesBefore), turningPoint);
    const DateTime m2 =
        firstMaximum(session, letter, m1.addMinutes(kSecondSearchFrom), m1.addMinutes(period));
    return m2.addMinutes(-kZeroBeforeSecondMaximum);
}

Outcome exportCombinedWorkbook(Session& session) {
    return runExport(session, [&session]() -> Outcome {
        WindowPort& window = session.window();
        const auto templateName = [&window] {
            return QLatin1String(window.isAdsorption() ? kAdsorptionTemplate : kDesorptionTemplate);
        };
        auto begun = beginExport(session, ExportKind::Combined, templateName());
        if (const Outcome* ended = std::get_if<Outcome>(&begun)) return *ended;
        const ExportStart& start = std::get<ExportStart>(begun);

        xlsx::Workbook workbook = xlsx::Workbook::open(session.file(templateName()));
        xlsx::Worksheet& sheet = workbook.worksheet(1);
        BusyPointer busy(window, BusyScope::MainWindow);
        Connection& connection = session.connection();
        if (connection.openRecordSet(QLatin1String(kFirstLineTimeQuery)).eof()) {
            busy.clear();
            window.showMessage(QCoreApplication::translate("Bremlo", "Finnes det data i tabellen?"));
            return Outcome::Refused;
        }

        int period = 0;
        if (!window.isAdsorption()) {
            const QString answer =
                window
                    .inputBox(
                        QCoreApplication::translate("Bremlo",
                                                    "Angi antall minutter større enn ventilskift, mindre enn "
                                                    "makspunktet for desorpsjonskurva:"),
                        QCoreApplication::translate("Bremlo", "Periode"), QStringLiteral("140"))
                    .value_or(QString());
            const auto value = session.regional().parseNumber(answer);
            if (!value)
                throw ExportError(
                    QCoreApplication::translate("Bremlo", "Perioden er ikke et tall: %1").arg(answer));
            period = wholeNumber16(*value);
        }

        const int last = lastCycle(session);
        bool saved = false;
        bool anyRunTaken = false;
        LinePacer pacer(window);
        // The run columns written and the rows they reach: what the saved workbook prints and charts.
        std::vector<int> filledColumns;
        int lastFilledRow = 1;
        std::vector<QString> times;  // column A
        xlsx::FilledColumns filled;  // the run columns and, at the save, column B
        const auto save = [&] {
            if (!filledColumns.empty()) {
                // Printed as wide as the page, the times and the headings on every page.
                sheet.setPrintArea(1, 1, lastFilledRow, filledColumns.back());
                sheet.setPrintTitles(1, 2);
                sheet.fitToPageWidth();
                filled[kMinuteColumn] = minuteColumn(times, 0);
                xlsx::Chart& chart = workbook.worksheet(2).chart(1);
                chart.keepSeriesOfColumns(filledColumns);
                chart.fitSeriesToRows(sheet, 2, filled);
                filled = {};  // the chart holds its points now; the save needs the room
            }
            workbook.saveAsAndClose(outputFile(session, start.baseName + QStringLiteral("_Samlefil.xlsm")));
        };
        ProgressShown progress(window, last);
        SkippedRuns skipped;
        int asked = 0;
        for (int run = 1; run <= last; ++run) {
            progress.set(run - 1);
            const DateTime tp = turningPoint(session, start.turningPoints, run);  // names its run
            try {
                const QString letter = HentKode(window.currentColumnText());
                DateTime zeroPoint;
                DateTime windowEnd;
                if (window.isAdsorption()) {
                    const int minutesBefore = wholeNumber16(fieldNumber(session, Field::Text1));
                    zeroPoint = FinnNullPunktAdsorpsjon(session, tp, letter, minutesBefore);
                    windowEnd = addMinutesExact(tp, fieldNumber(session, Field::Text2));
                } else {
                    zeroPoint = FinnNullPunktDesorpsjon(session, tp, letter, period);
                    windowEnd = addMinutesExact(zeroPoint, fieldNumber(session, Field::Text2));
                }
                if (fieldNumber(session, Field::Text4) > run) continue;

                // Column A, the times that column B and the chart's time axis are computed from, comes
                // from the first run let through.
                const bool writesTimes = !anyRunTaken;
                anyRunTaken = true;
                ++asked;
                RecordSet lines =
                    connection.openRecordSet(windowQuery(zeroPoint, windowEnd, WindowStart::Included));
                if (!lines.eof()) {
                    const int textColumn = lines.columnIndex(QStringLiteral("DatoTid_Tekst"));
                    const int valueColumn = run + 2;
                    xlsx::ColumnValues& values = filled[valueColumn];
                    values.clear();
                    int row = 2;
                    for (; !lines.eof(); lines.moveNext()) {
                        if (row > kLastChartRow)
                            throw ExportError(
                                QCoreApplication::translate("Bremlo",
                                                            "Vinduet har flere enn %1 linjer: grafen i malen "
                                                            "når bare til rad %2")
                                    .arg(kLastChartRow - 1)
                                    .arg(kLastChartRow));
                        if (writesTimes) {
                            times.push_back(lines.value(textColumn).toText());
                            sheet.setText(row, 1, times.back());
                        }
                        const auto value = static_cast<double>(HentVerdi(letter, lines));
                        sheet.setNumber(row, valueColumn, value);
                        values.push_back(value);
                        ++row;
                        pacer.lineWritten(row, run);
                    }
                    pacer.finish(row, run);
                    for (int r = row; r <= kClearedToRow; ++r) sheet.clear(r, valueColumn);
                    filledColumns.push_back(valueColumn);
                    lastFilledRow = std::max(lastFilledRow, row - 1);
                } else {
                    skipped.add(run, tp);
                }
            } catch (const std::exception& e) {
                throw runFailure(run, e);
            }
            if (fieldNumber(session, Field::Text6) == run) {
                save();
                saved = true;
                break;
            }
        }
        progress.set(last);
        // A last cycle that is no whole number never meets a run number: the filled workbook is
        // saved all the same rather than dropped behind a closing message.
        if (!saved && anyRunTaken) save();

        busy.clear();
        window.showMessage(QCoreApplication::translate("Bremlo", "Eksporten er ferdig"));
        if (!skipped.empty()) window.showMessage(skipped.text(asked));
        return Outcome::Done;
    });
}

}  // namespace bremlo
