#include "export/single_cycle_export.h"

#include <QByteArray>
#include <QCoreApplication>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/regional.h"
#include "core/textfiles.h"
#include "export/export_frame.h"
#include "export/workbook/workbook.h"

namespace bremlo {
namespace {

constexpr int kLastRow = 32767;       // the sheet row counter is a 16-bit number
constexpr int kOffsetColumn = 15;     // O1 holds the run's start in minutes
constexpr int kMinuteColumn = 2;      // B: the template's minutes, from column A
constexpr int kFirstValueColumn = 3;  // C..K take the table's C..K
constexpr std::array<const char*, 9> kWrittenColumns = {"C", "D", "E", "F", "G", "H", "I", "J", "K"};

}  // namespace

namespace {

// One run's lines as read from the table: what its workbook is filled with.
struct RunSheet {
    int run = 0;
    double startOffset = 0;
    std::vector<QString> texts;
    std::vector<std::array<std::optional<double>, kWrittenColumns.size()>> values;
    std::vector<LogColumn> logColumns;  // the columns the charts show, named as the log names them
    int chosenColumn = 0;               // the column list's choice, on an axis of its own; 0 for none
};

RunSheet readRun(Session& session, RecordSet& lines, int run, DateTime firstLineTime) {
    const int timeColumn = lines.columnIndex(QStringLiteral("DatoTid"));
    const int textColumn = lines.columnIndex(QStringLiteral("DatoTid_Tekst"));
    std::array<int, kWrittenColumns.size()> valueColumns{};
    for (std::size_t c = 0; c < kWrittenColumns.size(); ++c)
        valueColumns[c] = lines.columnIndex(QLatin1String(kWrittenColumns[c]));

    RunSheet sheet;
    sheet.run = run;
    sheet.logColumns = logColumns(session);
    const QString chosen = HentKode(session.window().currentColumnText());
    for (const LogColumn& c : sheet.logColumns) {
        if (QString(QChar(static_cast<char16_t>(u'A' + c.column - 1))) == chosen)
            sheet.chosenColumn = c.column;
    }
    sheet.startOffset =
        static_cast<double>(secondCount(firstLineTime, lines.value(timeColumn).toDateTime())) / 60.0;
    LinePacer pacer(session.window());
    int row = 2;
    for (; !lines.eof(); lines.moveNext()) {
        sheet.texts.push_back(lines.value(textColumn).toText());
        auto& values = sheet.values.emplace_back();
        for (std::size_t c = 0; c < valueColumns.size(); ++c) {
            if (!lines.isNull(valueColumns[c])) values[c] = lines.doubleValue(valueColumns[c]);
        }
        if (row == kLastRow)
            throw ExportError(
                QCoreApplication::translate("Bremlo", "Run %1 har flere linjer enn arket tar").arg(run));
        ++row;
        pacer.lineWritten(row, run);
    }
    pacer.finish(row, run);
    return sheet;
}

// The template filled with one run's lines, as the bytes of its file at path. Runs on a worker
// thread: it touches nothing but its own workbook.
QByteArray fillWorkbook(const QString& templatePath, const RunSheet& lines, const QString& path) {
    xlsx::Workbook workbook = xlsx::Workbook::open(templatePath);
    xlsx::Worksheet& sheet = workbook.worksheet(1);
    sheet.setNumber(1, kOffsetColumn, lines.startOffset);
    for (std::size_t i = 0; i < lines.texts.size(); ++i) {
        const int row = 2 + static_cast<int>(i);
        sheet.setText(row, 1, lines.texts[i]);
        const auto& values = lines.values[i];
        for (std::size_t c = 0; c < values.size(); ++c) {
            if (values[c]) sheet.setNumber(row, kFirstValueColumn + static_cast<int>(c), *values[c]);
        }
    }
    sheet.setPrintArea(1, 1, 1 + static_cast<int>(lines.texts.size()), kOffsetColumn);
    const double startMinute = roundHalfEven(lines.startOffset);
    xlsx::Worksheet& charts = workbook.worksheet(2);

    // The charts show the log's columns under its headings, over the filled rows only.
    xlsx::FilledColumns filled;
    filled[kMinuteColumn] = minuteColumn(lines.texts, lines.startOffset);
    std::vector<int> shown;
    for (const LogColumn& c : lines.logColumns) {
        shown.push_back(c.column);
        auto& values = filled[c.column];
        values.reserve(lines.values.size());
        for (const auto& row : lines.values)
            values.push_back(
                row[static_cast<std::size_t>(c.column - kFirstValueColumn)].value_or(xlsx::kNoValue));
    }
    for (int index : {1, 2}) {
        xlsx::Chart& chart = charts.chart(index);
        chart.setCategoryAxisMinimum(startMinute);
        if (!shown.empty()) chart.keepSeriesOfColumns(shown);
        for (const LogColumn& c : lines.logColumns) chart.setSeriesName(sheet, c.column, c.heading);
    }
    // The linear chart gives the chosen column an axis of its own: a column a thousand times
    // smaller than another would lie flat on theirs. The logarithmic chart holds its points itself.
    xlsx::Chart& linear = charts.chart(1);
    linear.fitSeriesToRows(sheet, 2, filled);
    for (const LogColumn& c : lines.logColumns) {
        if (c.column == lines.chosenColumn) linear.moveSeriesToSecondaryAxis(sheet, c.column, c.heading);
    }
    charts.chart(2).holdPositivePoints(sheet, 2, filled);
    return workbook.packageBytes(path);
}

}  // namespace

void LagSyklusfil(Session& session, const QString& baseName, RecordSet& lines, int run,
                  DateTime firstLineTime, SaveQueue& saves) {
    const QString templatePath = session.file(QLatin1String(kSingleCycleTemplate));
    if (!FilFinnes(templatePath)) {
        saves.finish();
        session.window().showMessage(QCoreApplication::translate("Bremlo", "Du mangler malfila"));
        return;
    }
    auto sheet = std::make_shared<const RunSheet>(readRun(session, lines, run, firstLineTime));
    const QString path = outputFile(session, QStringLiteral("%1_%2.xlsx").arg(baseName).arg(run));
    saves.add(path, [templatePath, sheet, path] { return fillWorkbook(templatePath, *sheet, path); });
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
            if (first.eof())
                throw ExportError(QCoreApplication::translate("Bremlo", "Tabellen har ingen linjer"));
            firstLineTime = first.field(QStringLiteral("DatoTid")).toDateTime();
        }
        window.processEvents();

        const int last = lastCycle(session);
        SaveQueue saves(window);
        ProgressShown progress(window, last);
        SkippedRuns skipped;
        int asked = 0;
        try {
            for (int run = 1; run <= last; ++run) {
                progress.set(run - 1);
                const DateTime tp = turningPoint(session, start.turningPoints, run);
                const DateTime windowStart = addMinutesExact(tp, -fieldNumber(session, Field::Text1));
                const DateTime windowEnd = addMinutesExact(tp, fieldNumber(session, Field::Text2));
                if (fieldNumber(session, Field::Text4) > run) continue;
                ++asked;
                RecordSet lines =
                    connection.openRecordSet(windowQuery(windowStart, windowEnd, WindowStart::Excluded));
                if (lines.eof())
                    skipped.add(run, tp);
                else
                    LagSyklusfil(session, start.baseName, lines, run, firstLineTime, saves);
            }
            saves.finish();
        } catch (...) {
            // The runs before a failure are written, as when each is saved before the next is read.
            saves.finish();
            throw;
        }
        progress.set(last);

        busy.clear();
        window.showMessage(QCoreApplication::translate("Bremlo", "Eksporten er ferdig!"));
        if (!skipped.empty()) window.showMessage(skipped.text(asked));
        return Outcome::Done;
    });
}

}  // namespace bremlo
