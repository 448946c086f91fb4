// The cycle finder and the overview chart without a window.
#include <QByteArray>
#include <QTextStream>

#include "analysis/cycle_data_file.h"
#include "analysis/overview_chart.h"
#include "batch/command_list.h"
#include "charts/chart_window.h"
#include "charts/overlay_plot.h"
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

OverlayAlign alignOption(const std::optional<QString>& text) {
    if (!text || *text == QLatin1String("start")) return OverlayAlign::Start;
    if (*text == QLatin1String("turning")) return OverlayAlign::Turning;
    if (*text == QLatin1String("zero")) return OverlayAlign::Zero;
    throw UsageError(QStringLiteral("--align tar start, turning eller zero"));
}

// "--cycles 1,5,10-30", "--cycles first-last" or "--cycles every:N"; all cycles without it.
CycleChoice cyclesOption(const std::optional<QString>& text) {
    CycleChoice choice;
    if (!text || *text == QLatin1String("all")) return choice;
    if (*text == QLatin1String("first-last")) {
        choice.kind = CycleChoice::Kind::FirstAndLast;
        return choice;
    }
    if (text->startsWith(QLatin1String("every:"))) {
        bool ok = false;
        choice.step = QLocale::c().toInt(text->mid(6), &ok);
        choice.kind = CycleChoice::Kind::EveryNth;
        if (ok && choice.step >= 1) return choice;
    } else if (const auto list = parseCycleList(*text)) {
        choice.kind = CycleChoice::Kind::List;
        choice.list = *list;
        return choice;
    }
    throw UsageError(QStringLiteral("--cycles tar all, first-last, every:N eller en liste som 1,5,10-30"));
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
    const bool overlay = context.takeFlag(QStringLiteral("--overlay"));
    OverlayView overlayView;
    overlayView.align = alignOption(context.takeOption(QStringLiteral("--align")));
    overlayView.choice = cyclesOption(context.takeOption(QStringLiteral("--cycles")));
    overlayView.normalised = context.takeFlag(QStringLiteral("--normalised"));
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
        overlayView.locale = view.locale;
        if (overlay) {
            const qsizetype shown =
                chart.cycles ? chosenCurves(chart.cycles->curves, overlayView.choice).size() : 0;
            QTextStream(stdout) << QStringLiteral("Overlegg: %1 sykluser\n").arg(shown);
            if (shown == 0)
                problems.append(
                    QStringLiteral("Ingen sykluser å legge over hverandre: kjør «cycles» på kolonnen først, "
                                   "eller velg andre sykluser."));
        }
        for (const QString& file : pictures) {
            QString error;
            const bool saved = overlay ? renderOverlayChart(chart, overlayView, file, size, &error)
                                       : renderOverviewChart(chart, view, file, size, &error);
            if (!saved) problems.append(error);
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
