// The cycle finder and the overview chart without a window.
#include <QByteArray>
#include <QTextStream>
#include <charconv>

#include "batch/command_list.h"
#include "core/file_write.h"
#include "cycles/chart_window.h"
#include "cycles/overview_chart.h"

namespace bremlo::batch {
namespace {

// The shortest text that reads back as the same single-precision value, in the C locale.
QByteArray singleCText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return QByteArray(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QByteArray pointLines(const OverviewChart& chart) {
    QByteArray text;
    text.reserve(chart.x.size() * 16);
    for (qsizetype i = 0; i < chart.x.size(); ++i) {
        text += QByteArray::number(static_cast<qint64>(chart.x.at(i)));
        text += ';';
        text += singleCText(chart.y.at(i));
        text += '\n';
    }
    return text;
}

}  // namespace

int runGraph(BatchContext& context) {
    const auto png = context.takeOption(QStringLiteral("--png"));
    const auto points = context.takeOption(QStringLiteral("--points"));
    context.finish();
    QStringList problems;
    context.window().setChartHandler([&](const OverviewChart& chart) {
        QTextStream(stdout) << QStringLiteral("Graf: %1 punkter for %2 linjer, %3 snupunkter\n")
                                   .arg(chart.x.size())
                                   .arg(chart.lineCount)
                                   .arg(chart.turningX.size());
        if (points) {
            try {
                writeFileAtomically(*points, pointLines(chart));
            } catch (const Error& e) {
                problems.append(e.text());
            }
        }
        QString error;
        if (png && !renderOverviewChartPng(chart, *png, &error)) problems.append(error);
    });
    const Outcome outcome = openOverviewChart(context.session());
    context.window().setChartHandler({});
    if (!problems.isEmpty()) {
        QTextStream(stderr) << problems.join(QLatin1Char('\n')) << '\n';
        return kExitFailed;
    }
    return exitStatus(outcome);
}

}  // namespace bremlo::batch
