// The cycle finder and the overview chart without a window.
#include <qcustomplot.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTextStream>

#include "analysis/cycle_data_file.h"
#include "analysis/overview_chart.h"
#include "batch/command_list.h"
#include "charts/chart_window.h"
#include "charts/figure_export.h"
#include "charts/overlay_plot.h"
#include "charts/overview_plot.h"
#include "core/file_write.h"
#include "core/textfiles.h"

namespace bremlo::batch {
namespace {

// Writes one "x;y" line per point. The cast drops any fraction of x, while y goes through cNumber,
// so the file doesn't follow the user's number format.
QByteArray pointLines(const ChartPoints& points) {
    QByteArray text;
    // Sixteen bytes a point is only an estimate to save reallocations; longer lines still fit, as
    // the array grows.
    text.reserve(points.size() * 16);
    for (qsizetype i = 0; i < points.size(); ++i) {
        text += QByteArray::number(static_cast<qint64>(points.x.at(i)));
        text += ';';
        text += cNumber(points.y.at(i)).toLatin1();
        text += '\n';
    }
    return text;
}

// An absent option means minutes. The words are compared exactly, so "Line" ends in the usage
// error rather than falling back to the default.
TimeAxis timeAxisOption(const std::optional<QString>& text) {
    if (!text || *text == QLatin1String("minutes")) return TimeAxis::Minutes;
    if (*text == QLatin1String("line")) return TimeAxis::Line;
    if (*text == QLatin1String("clock")) return TimeAxis::Clock;
    throw UsageError(QCoreApplication::translate("Bremlo", "--x tar minutes, line eller clock"));
}

QSize sizeOption(const std::optional<QString>& text) {
    if (!text) return kDefaultPictureSize;
    const QStringList parts = text->split(QLatin1Char('x'));
    bool wide = false;
    bool high = false;
    // Anything but two parts leaves both flags false and is refused below: "1200x700" passes,
    // while "1200", "1200x" and "1200x700x2" do not. Both sides must lie from 1 to 20000.
    const int w = parts.size() == 2 ? parts.at(0).toInt(&wide) : 0;
    const int h = parts.size() == 2 ? parts.at(1).toInt(&high) : 0;
    if (!wide || !high || w < 1 || h < 1 || w > 20000 || h > 20000)
        throw UsageError(QCoreApplication::translate(
            "Bremlo", "--size tar BREDDExHØYDE i punkter, for eksempel 1200x700"));
    return QSize(w, h);
}

// The letters of "--columns D,E,D/F", each one of the column list's value columns or a ratio of two.
QStringList columnsOption(const std::optional<QString>& text, const QStringList& entries) {
    // "D, D/F" gives the two entries "D" and "D/F": blanks around an entry are trimmed, and a
    // ratio is kept whole in the result.
    QStringList letters;
    if (!text) return letters;
    for (const QString& part : text->split(QLatin1Char(','))) {
        const QString letter = part.trimmed();
        // Each side of a slash is looked up by itself, so "D/F" needs both D and F in the column
        // list. The first one missing stops the command and is named in the message.
        for (const QString& column : letter.split(QLatin1Char('/'))) {
            bool listed = false;
            for (const QString& entry : entries) listed = listed || HentKode(entry) == column;
            if (!listed)
                throw UsageError(
                    QCoreApplication::translate("Bremlo", "Finner ingen kolonne %1 i kolonnelista.")
                        .arg(column));
        }
        letters.append(letter);
    }
    return letters;
}

// Without the option the cycles are aligned at their start; an unknown word throws.
OverlayAlign alignOption(const std::optional<QString>& text) {
    if (!text || *text == QLatin1String("start")) return OverlayAlign::Start;
    if (*text == QLatin1String("turning")) return OverlayAlign::Turning;
    if (*text == QLatin1String("zero")) return OverlayAlign::Zero;
    throw UsageError(QCoreApplication::translate("Bremlo", "--align tar start, turning eller zero"));
}

// "--cycles 1,5,10-30", "--cycles first-last" or "--cycles every:N"; all cycles without it.
CycleChoice cyclesOption(const std::optional<QString>& text) {
    CycleChoice choice;
    if (!text || *text == QLatin1String("all")) return choice;
    if (*text == QLatin1String("first-last")) {
        choice.kind = CycleChoice::Kind::FirstAndLast;
        return choice;
    }
    // For "every:3" the text after the six characters of the prefix gives step 3. A step of 0 or a
    // word such as "every:x" falls through to the usage error and is not tried as a list.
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
    throw UsageError(QCoreApplication::translate(
        "Bremlo", "--cycles tar all, first-last, every:N eller en liste som 1,5,10-30"));
}

// Takes the option out of the arguments itself, so the caller must not take it as well. The
// fallback is returned unchecked, and rule is the whole message shown for a bad value.
double positiveOption(BatchContext& context, const QString& name, double fallback, const QString& rule) {
    const auto text = context.takeOption(name);
    if (!text) return fallback;
    bool ok = false;
    const double value = QLocale::c().toDouble(*text, &ok);
    // Written as !(value > 0) rather than value <= 0 so that NaN is refused too.
    if (!ok || !(value > 0)) throw UsageError(rule);
    return value;
}

// "--width 85|one-column|two-column", "--height MM", "--font PT", "--dpi N".
FigureSize figureOptions(BatchContext& context) {
    FigureSize size;
    const QString widthRule = QCoreApplication::translate(
        "Bremlo", "--width tar millimeter, one-column (85) eller two-column (180)");
    if (const auto width = context.takeOption(QStringLiteral("--width"))) {
        // Starts as true because the two named widths never touch it; only the number conversion
        // can set it to false.
        bool ok = true;
        size.widthMm = *width == QLatin1String("one-column")   ? kOneColumnMm
                       : *width == QLatin1String("two-column") ? kTwoColumnsMm
                                                               : QLocale::c().toDouble(*width, &ok);
        if (!ok || !(size.widthMm > 0)) throw UsageError(widthRule);
    }
    // The default height depends on the width, so the width has to be settled first: 110 for two
    // columns, 60 for the rest. A number equal to kTwoColumnsMm gets 110 just as the word
    // two-column does.
    size.heightMm =
        positiveOption(context, QStringLiteral("--height"), size.widthMm == kTwoColumnsMm ? 110 : 60,
                       QCoreApplication::translate("Bremlo", "--height tar millimeter"));
    size.fontPoints = positiveOption(context, QStringLiteral("--font"), size.fontPoints,
                                     QCoreApplication::translate("Bremlo", "--font tar punkter"));
    size.dpi = static_cast<int>(
        std::lround(positiveOption(context, QStringLiteral("--dpi"), size.dpi,
                                   QCoreApplication::translate("Bremlo", "--dpi tar et helt tall"))));
    return size;
}

// What graph and figure draw: the overview chart or the cycles laid over each other.
struct GraphRequest {
    // The locale of both views is filled in later, by the chart handler, since it comes from the
    // chart.
    ChartView view;
    OverlayView overlayView;
    bool overlay = false;
    // Goes both into the view and to showOverviewChart.
    QStringList letters;
    QStringList pictures;
};

// Takes the options that graph and figure share; the caller takes its own and then calls finish.
// Only the first of a repeated option is taken, so in "--png a --png b" the second pair is left
// over and finish refuses it.
GraphRequest graphRequest(BatchContext& context) {
    GraphRequest request;
    request.view.axis = timeAxisOption(context.takeOption(QStringLiteral("--x")));
    request.view.logarithmic = context.takeFlag(QStringLiteral("--log"));
    request.letters =
        columnsOption(context.takeOption(QStringLiteral("--columns")), context.window().columnEntries());
    request.view.letters = request.letters;
    // Files are collected in this order, whatever their order on the command line.
    for (const char* name : {"--png", "--svg", "--pdf"})
        if (const auto file = context.takeOption(QLatin1String(name))) request.pictures.append(*file);
    request.overlay = context.takeFlag(QStringLiteral("--overlay"));
    request.overlayView.align = alignOption(context.takeOption(QStringLiteral("--align")));
    request.overlayView.choice = cyclesOption(context.takeOption(QStringLiteral("--cycles")));
    request.overlayView.normalised = context.takeFlag(QStringLiteral("--normalised"));
    return request;
}

// The chart as the request draws it: `shown`, or for the overlay its copy in `held` with the cycles'
// lines read; nullptr (with the problem) when they cannot be read.
const OverviewChart* drawnChart(const OverviewChart& shown, const GraphRequest& request,
                                std::optional<OverviewChart>& held, QStringList& problems) {
    // Only an overlay whose cycles still have lines to read needs the copy. An overlay without
    // cycles passes through here, and announce reports it.
    if (!request.overlay || !shown.cycles || !shown.cycles->readCurves) return &shown;
    held = shown;
    try {
        // Called on held because shown is const. The pointer returned then leads into held, so the
        // caller must keep held alive while it draws.
        held->cycles->takeCurves();
    } catch (const Error& e) {
        problems.append(QCoreApplication::translate("Bremlo", "Grafen kan ikke vises: ") + e.text());
        return nullptr;
    }
    return &*held;
}

// Prints the chart's line and, for the overlay, its cycles; false (with the problem) when the
// overlay has none to draw.
bool announce(const OverviewChart& chart, const GraphRequest& request, QStringList& problems) {
    // Printed for both kinds of chart, before the overlay is checked, so the counts appear even
    // when there is nothing to lay over.
    QTextStream(stdout) << QCoreApplication::translate("Bremlo",
                                                       "Graf: %1 punkter for %2 linjer, %3 snupunkter\n")
                               .arg(chart.chosen().points.size())
                               .arg(chart.lineCount)
                               .arg(chart.turningPoints.size());
    if (!request.overlay) return true;
    // A chart without cycles counts as 0, the same as a --cycles choice that matches none. The
    // curves must already have been read, which is why drawnChart runs first.
    const qsizetype shown =
        chart.cycles ? chosenCurves(chart.cycles->curves, request.overlayView.choice).size() : 0;
    QTextStream(stdout) << QCoreApplication::translate("Bremlo", "Overlegg: %1 sykluser\n").arg(shown);
    if (shown > 0) return true;
    problems.append(QCoreApplication::translate(
        "Bremlo",
        "Ingen sykluser å legge over hverandre: kjør «cycles» på kolonnen først, eller velg "
        "andre sykluser."));
    return false;
}

// The chart handler returns no value, so it reports through problems. One entry there is enough
// for kExitFailed, even when outcome is Done.
int finishGraph(Outcome outcome, const QStringList& problems) {
    if (!problems.isEmpty()) {
        QTextStream(stderr) << problems.join(QLatin1Char('\n')) << '\n';
        return kExitFailed;
    }
    return exitStatus(outcome);
}

}  // namespace

// Saves the chart as figures measured in millimetres. All words are checked before the chart is
// asked for, so a usage error leaves no files behind.
int runFigure(BatchContext& context) {
    GraphRequest request = graphRequest(context);
    const FigureSize size = figureOptions(context);
    context.finish();
    // Unlike graph, which may just print its counts, figure has no purpose without a file to
    // write.
    if (request.pictures.isEmpty())
        throw UsageError(QCoreApplication::translate("Bremlo", "figure trenger --pdf, --svg eller --png"));
    QStringList problems;
    // The handler captures this function's locals by reference and does the drawing when it is
    // called with the chart.
    context.window().setChartHandler([&](const OverviewChart& shown) {
        std::optional<OverviewChart> held;
        const OverviewChart* drawn = drawnChart(shown, request, held, problems);
        if (drawn == nullptr) return;
        const OverviewChart& chart = *drawn;
        if (!announce(chart, request, problems)) return;
        request.view.locale = chart.regional.locale();
        request.overlayView.locale = request.view.locale;
        QCustomPlot plot;
        // The plot is laid out at a fixed 96, whatever --dpi says; the chosen dpi reaches
        // saveFigure inside size.
        plot.resize(pixelsAt(size.widthMm, 96), pixelsAt(size.heightMm, 96));
        if (request.overlay)
            fillOverlayPlot(plot, chart, request.overlayView);
        else
            fillOverviewPlot(plot, chart, request.view);
        // Only the overview in minutes passes a time title; the overlay and the other axes pass an
        // empty string.
        const QString timeTitle =
            !request.overlay && request.view.axis == TimeAxis::Minutes ? overlayTimeTitle() : QString();
        for (const QString& file : request.pictures) {
            QString error;
            // A file that fails adds its message and the loop goes on, so the remaining formats
            // are still written.
            if (!saveFigure(plot, file, size, &error, timeTitle)) problems.append(error);
        }
    });
    const Outcome outcome = showOverviewChart(context.session(), request.letters);
    // The handler refers to locals that end with this function, so it must not stay in the window.
    context.window().setChartHandler({});
    return finishGraph(outcome, problems);
}

// Draws at a size in pixels and can also write the points to a file. Without pictures and --points
// it only prints the counts.
int runGraph(BatchContext& context) {
    GraphRequest request = graphRequest(context);
    const QSize size = sizeOption(context.takeOption(QStringLiteral("--size")));
    const auto points = context.takeOption(QStringLiteral("--points"));
    context.finish();
    QStringList problems;
    context.window().setChartHandler([&](const OverviewChart& shown) {
        std::optional<OverviewChart> held;
        const OverviewChart* drawn = drawnChart(shown, request, held, problems);
        if (drawn == nullptr) return;
        const OverviewChart& chart = *drawn;
        // Kept in a variable instead of returning at once, because the points are written even
        // when the overlay has no cycles to draw.
        const bool drawable = announce(chart, request, problems);
        if (points) {
            // Caught here so that a failed points file is reported with the other problems and the
            // pictures are still drawn.
            try {
                writeFileAtomically(*points, pointLines(chart.chosen().points));
            } catch (const Error& e) {
                problems.append(e.text());
            }
        }
        if (!drawable) return;
        request.view.locale = chart.regional.locale();
        request.overlayView.locale = request.view.locale;
        for (const QString& file : request.pictures) {
            QString error;
            const bool saved = request.overlay
                                   ? renderOverlayChart(chart, request.overlayView, file, size, &error)
                                   : renderOverviewChart(chart, request.view, file, size, &error);
            if (!saved) problems.append(error);
        }
    });
    // If the handler is never called, problems stays empty and the outcome alone decides the exit
    // status.
    const Outcome outcome = showOverviewChart(context.session(), request.letters);
    context.window().setChartHandler({});
    return finishGraph(outcome, problems);
}

}  // namespace bremlo::batch
