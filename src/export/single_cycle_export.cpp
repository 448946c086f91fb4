#include "export/single_cycle_export.h"

#include <array>

#include "core/regional.h"
#include "core/textfiles.h"
#include "export/export_frame.h"
#include "export/workbook/workbook.h"

namespace bremlo {
namespace {

constexpr int kLastRow = 32767;       // the sheet row counter is a 16-bit number
constexpr int kOffsetColumn = 15;     // O1 holds the run's start in minutes
constexpr int kFirstValueColumn = 3;  // C..K take the table's C..K
constexpr std::array<const char*, 9> kWrittenColumns = {"C", "D", "E", "F", "G", "H", "I", "J", "K"};

}  // namespace

void LagSyklusfil(Session& session, const QString& baseName, RecordSet& lines, int run,
                  DateTime firstLineTime) {
    WindowPort& window = session.window();
    const QString templatePath = session.file(QLatin1String(kSingleCycleTemplate));
    if (!FilFinnes(templatePath)) {
        window.showMessage(QStringLiteral("Du mangler malfila"));
        return;
    }
    xlsx::Workbook workbook = xlsx::Workbook::open(templatePath);
    xlsx::Worksheet& sheet = workbook.worksheet(1);

    const int timeColumn = lines.columnIndex(QStringLiteral("DatoTid"));
    const int textColumn = lines.columnIndex(QStringLiteral("DatoTid_Tekst"));
    std::array<int, kWrittenColumns.size()> valueColumns{};
    for (std::size_t c = 0; c < kWrittenColumns.size(); ++c)
        valueColumns[c] = lines.columnIndex(QLatin1String(kWrittenColumns[c]));

    const double startOffset =
        static_cast<double>(secondCount(firstLineTime, lines.value(timeColumn).toDateTime())) / 60.0;
    sheet.setNumber(1, kOffsetColumn, startOffset);
    const double startMinute = roundHalfEven(startOffset);

    LinePacer pacer(window);
    int row = 2;
    for (; !lines.eof(); lines.moveNext()) {
        sheet.setText(row, 1, lines.value(textColumn).toText());
        for (std::size_t c = 0; c < valueColumns.size(); ++c) {
            if (!lines.isNull(valueColumns[c]))
                sheet.setNumber(row, kFirstValueColumn + static_cast<int>(c),
                                lines.doubleValue(valueColumns[c]));
        }
        if (row == kLastRow)
            throw ExportError(QStringLiteral("Run %1 har flere linjer enn arket tar").arg(run));
        ++row;
        pacer.lineWritten(row, run);
    }
    pacer.finish(row, run);

    xlsx::Worksheet& charts = workbook.worksheet(2);
    charts.chart(1).setCategoryAxisMinimum(startMinute);
    charts.chart(2).setCategoryAxisMinimum(startMinute);
    workbook.saveAs(outputFile(session, QStringLiteral("%1_%2.xlsx").arg(baseName).arg(run)));
}

Outcome exportSingleCycleWorkbooks(Session& session) {
    return runExport(session, [&session]() -> Outcome {
        WindowPort& window = session.window();
        auto begun = beginExport(session, ExportKind::SingleCycle);
        if (const Outcome* ended = std::get_if<Outcome>(&begun)) return *ended;
        const ExportStart& start = std::get<ExportStart>(begun);

        BusyPointer busy(window, BusyScope::MainWindow);
        Connection& connection = session.connection();
        DateTime firstLineTime;
        {
            RecordSet first = connection.openRecordSet(QLatin1String(kFirstLineTimeQuery));
            if (first.eof()) throw ExportError(QStringLiteral("Tabellen har ingen linjer"));
            firstLineTime = first.field(QStringLiteral("DatoTid")).toDateTime();
        }
        window.processEvents();

        const int last = lastCycle(session);
        for (int run = 1; run <= last; ++run) {
            const DateTime tp = turningPoint(session, start.turningPoints, run);
            const DateTime windowStart = addMinutesExact(tp, -fieldNumber(session, Field::Text1));
            const DateTime windowEnd = addMinutesExact(tp, fieldNumber(session, Field::Text2));
            if (fieldNumber(session, Field::Text4) > run) continue;
            RecordSet lines =
                connection.openRecordSet(windowQuery(windowStart, windowEnd, WindowStart::Excluded));
            if (!lines.eof()) LagSyklusfil(session, start.baseName, lines, run, firstLineTime);
        }

        busy.clear();
        window.showMessage(QStringLiteral("Eksporten er ferdig!"));
        return Outcome::Done;
    });
}

}  // namespace bremlo
