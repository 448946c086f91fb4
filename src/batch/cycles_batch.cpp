// The cycle finder and the overview chart without a window.
#include <QByteArray>
#include <QTextStream>

#include "analysis/cycle_data_file.h"
#include "analysis/overview_chart.h"
#include "batch/command_list.h"
#include "charts/chart_window.h"
#include "charts/overview_plot.h"
#include "core/file_write.h"
#include "core/textfiles.h"

namespace bremlo::batch {
namespace {

QByteArray pointLines(const ChartPoints& points) {
    QByteArray text;
    text.reserve(points.size() * 16);
    for (qsizetype i = 0; i < points.size(); ++i) {
        text += QByteArray::number(static_cast<qint64>(points.x.at(i)));
        text += ';';
        text += cNumber(points.y.at(i)).toLatin1();
        text += '\n';
    }
    return text;
}

TimeAxis timeAxisOption(const std::optional<QString>& text) {
    if (!text || *text == QLatin1String("minutes")) return TimeAxis::Minutes;
    if (*text == QLatin1String("line")) return TimeAxis::Line;
    if (*text == QLatin1String("clock")) return TimeAxis::Clock;
    throw UsageError(QStringLiteral("--x tar minutes, line eller clock"));
}

QSize sizeOption(const std::optional<QString>& text) {
    if (!text) return kDefaultPictureSize;
    const QStringList parts = text->split(QLatin1Char('x'));
    bool wide = false;
    bool high = false;
    const int w = parts.size() == 2 ? parts.at(0).toInt(&wide) : 0;
    const int h = parts.size() == 2 ? parts.at(1).toInt(&high) : 0;
    if (!wide || !high || w < 1 || h < 1 || w > 20000 || h > 20000)
        throw UsageError(QStringLiteral("--size tar BREDDExHØYDE i punkter, for eksempel 1200x700"));
    return QSize(w, h);
}

// The letters of "--columns D,E", each one of the column list's value columns.
QStringList columnsOption(const std::optional<QString>& text, const QStringList& entries) {
    QStringList letters;
    if (!text) return letters;
    for (const QString& part : text->split(QLatin1Char(','))) {
        const QString letter = part.trimmed();
        bool listed = false;
        for (const QString& entry : entries) listed = listed || HentKode(entry) == letter;
        if (!listed) throw UsageError(QStringLiteral("Finner ingen kolonne %1 i kolonnelista.").arg(letter));
        letters.append(letter);
    }
    return letters;
}

}  // namespace

int runGraph(BatchContext& context) {
    ChartView view;
    view.axis = timeAxisOption(context.takeOption(QStringLiteral("--x")));
    view.logarithmic = context.takeFlag(QStringLiteral("--log"));
    const QStringList letters =
        columnsOption(context.takeOption(QStringLiteral("--columns")), context.window().columnEntries());
    QStringList pictures;
    for (const char* name : {"--png", "--svg", "--pdf"})
        if (const auto file = context.takeOption(QLatin1String(name))) pictures.append(*file);
    const QSize size = sizeOption(context.takeOption(QStringLiteral("--size")));
    const auto points = context.takeOption(QStringLiteral("--points"));
    context.finish();
    view.letters = letters;
    QStringList problems;
    context.window().setChartHandler([&](const OverviewChart& chart) {
        QTextStream(stdout) << QStringLiteral("Graf: %1 punkter for %2 linjer, %3 snupunkter\n")
                                   .arg(chart.chosen().points.size())
                                   .arg(chart.lineCount)
                                   .arg(chart.turningPoints.size());
        if (points) {
            try {
                writeFileAtomically(*points, pointLines(chart.chosen().points));
            } catch (const Error& e) {
                problems.append(e.text());
            }
        }
        view.locale = chart.regional.locale();
        for (const QString& file : pictures) {
            QString error;
            if (!renderOverviewChart(chart, view, file, size, &error)) problems.append(error);
        }
    });
    const Outcome outcome = showOverviewChart(context.session(), letters);
    context.window().setChartHandler({});
    if (!problems.isEmpty()) {
        QTextStream(stderr) << problems.join(QLatin1Char('\n')) << '\n';
        return kExitFailed;
    }
    return exitStatus(outcome);
}

}  // namespace bremlo::batch
