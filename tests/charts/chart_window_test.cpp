/*
 * Checks the chart window and its helpers. Helper functions build an OverviewChart in memory, with
 * readings at fixed times, and the tests open frm_Graph on it, work its boxes and buttons or send
 * it mouse and key events, and then read back the plot's graphs, items and axes and the window's
 * texts. Where the window fetches more data, the chart carries functions such as readColumns and
 * readCurves, which the tests replace to count the calls or to throw. Saved pictures are read back
 * from a temporary folder, and the overlay's parsing and normalising are also tested without a
 * window.
 */
#include <qcustomplot.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "charts/chart_tickers.h"
#include "charts/chart_window.h"
#include "charts/figure_export.h"
#include "charts/file_dialogs.h"
#include "core/language.h"
#include "support/test_program.h"

using namespace bremlo;
using bremlo::test::pdfPageMillimetres;
using bremlo::test::svgMillimetres;

namespace {

const QLocale kNorwegian(QLocale::NorwegianBokmal, QLocale::Norway);
// 3 December 2012, 10:00:00, as a seconds count from the zero date-time.
const DateTime kStart = *DateTime::fromCivil(2012, 12, 3, 10, 0, 0);

// Points of lines 1..n, line i at 30 (i - 1) seconds, with the values given.
ChartPoints pointsOf(const QVector<double>& values) {
    ChartPoints p;
    for (qsizetype i = 0; i < values.size(); ++i) {
        p.x.append(static_cast<double>(i + 1));
        p.seconds.append(30.0 * static_cast<double>(i));
        p.y.append(values.at(i));
    }
    return p;
}

// Prepares a series as the window needs it for both axes: points holds each value, positive those
// above 0 for the logarithmic axis, and nonPositive counts the rest. The values 1e-10, 0, -2e-11,
// 3e-10, 0 give five points, two positive ones and a count of 3.
ChartSeries seriesOf(const QString& letter, const QString& heading, const QVector<double>& values) {
    ChartSeries s;
    s.letter = letter;
    s.heading = heading;
    s.points = pointsOf(values);
    QVector<double> positive;
    for (const double v : values) {
        if (v > 0) positive.append(v);
        s.nonPositive += v > 0 ? 0 : 1;
    }
    s.positive = s.points;
    // Runs from the end, so a removal does not shift the indexes still to come. x, seconds and y
    // are shortened together, as an index must mean the same line in all three.
    for (qsizetype i = s.positive.size() - 1; i >= 0; --i) {
        if (s.positive.y.at(i) > 0) continue;
        s.positive.x.remove(i);
        s.positive.seconds.remove(i);
        s.positive.y.remove(i);
    }
    return s;
}

// 40 lines of CO2 around 5e-10 with dips at lines 10, 20, 30; the search found runs 9-11 and 19-21.
OverviewChart sampleChart() {
    OverviewChart chart;
    chart.regional = Regional(kNorwegian);
    chart.lineCount = 40;
    chart.firstTime = kStart;
    QVector<double> values;
    for (int i = 1; i <= 40; ++i) values.append(i % 10 == 0 ? 1e-10 : 5e-10);
    chart.series = {seriesOf(QStringLiteral("D"), QStringLiteral("Masse 44 (CO2)"), values)};
    chart.columns = {{QStringLiteral("C"), QStringLiteral("H2")},
                     {QStringLiteral("D"), QStringLiteral("Masse 44 (CO2)")},
                     {QStringLiteral("E"), QStringLiteral("O2")}};
    chart.turningPoints = {{1, 10, 270, 1e-10}, {2, 20, 570, 1e-10}};
    chart.cycles =
        CyclePicture{QStringLiteral("D"), 2e-10, {{9, 11, 240, 300}, {19, 21, 540, 600}}, {}, {}, 0, {}};
    return chart;
}

// The sample chart with n cycles of four lines each: level G = 2 + k / 10 for cycle k, a dip to
// S0 + 0 at its second line; each cycle's turning point one minute and zero point two minutes
// before its start; cycle 2 has no baseline.
OverviewChart overlayChart(int n) {
    OverviewChart chart = sampleChart();
    chart.cycles->zero = 1;
    for (int k = 1; k <= n; ++k) {
        CycleCurve c;
        c.cycle = k;
        // For cycle 1 the level is 2.1 and the values 2.1, 1, 1.55, 2.1. With zero at 1 the
        // normalised curve is then 1, 0, 0.5, 1, and the same four figures come out for each cycle
        // with a baseline.
        const double g = 2 + k / 10.0;
        c.minutes = {0, 1, 2, 3};
        c.values = {g, 1, (1 + g) / 2, g};
        c.turningMinutes = 1;
        c.zeroMinutes = -2;
        if (k != 2) c.baseline = g;
        chart.cycles->curves.append(c);
    }
    return chart;
}

QVector<double> valuesOf(QCPGraph* graph) {
    QVector<double> values;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
        values.append(it->value);
    return values;
}

// A twip is 1/1440 inch; adding 720 rounds to the nearest pixel. At 96 dpi the design size 14475 x
// 8055 becomes 965 x 537 pixels.
int twips(int value, int dpi) {
    return (value * dpi + 720) / 1440;
}

// Matches the start of the name, since some names end in a figure, as "Terskel 2E-10". The first
// match wins and null means no such graph, which the tests use to see that a column is gone.
QCPGraph* graphNamed(QCustomPlot* plot, const QString& name) {
    for (int i = 0; i < plot->graphCount(); ++i)
        if (plot->graph(i)->name().startsWith(name)) return plot->graph(i);
    return nullptr;
}

// A key is in the unit of the axis in use: minutes, clock seconds or line number. The points come
// in key order, as QCPGraph keeps its data sorted.
QVector<double> keysOf(QCPGraph* graph) {
    QVector<double> keys;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) keys.append(it->key);
    return keys;
}

}  // namespace

TEST(FrmGraph, OpensAtItsDesignSizeResizableAndExitCloses) {
    const OverviewChart chart = sampleChart();
    frm_Graph dialog(chart);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Graf"));
    EXPECT_EQ(dialog.Command1()->text(), QStringLiteral("Exit"));
    EXPECT_EQ(dialog.MSChart()->parentWidget(), dialog.Frame1());
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_NE(dialog.minimumSize(), dialog.maximumSize());

    // The design size, unless the screen (800 x 600 here) is smaller: then everything stays on it.
    const QSize design(twips(14475, dialog.logicalDpiX()), twips(8055, dialog.logicalDpiY()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    dialog.show();
    // The design size is asked for only if the screen also has 16 and 40 pixels to spare. On a
    // smaller screen the test asks just that the window is no larger than the screen.
    if (screen.width() >= design.width() + 16 && screen.height() >= design.height() + 40) {
        EXPECT_EQ(dialog.size(), design);
    } else {
        EXPECT_LE(dialog.width(), screen.width());
        EXPECT_LE(dialog.height(), screen.height());
    }
    dialog.resize(800, 600);
    QApplication::processEvents();
    for (QWidget* child :
         {static_cast<QWidget*>(dialog.Command1()), static_cast<QWidget*>(dialog.wholeChartButton()),
          static_cast<QWidget*>(dialog.savePictureButton()), static_cast<QWidget*>(dialog.columnList()),
          static_cast<QWidget*>(dialog.MSChart())}) {
        const QRect inDialog(child->mapTo(&dialog, QPoint(0, 0)), child->size());
        EXPECT_TRUE(dialog.rect().contains(inDialog)) << child->objectName().toStdString();
    }
    // The side panel narrows to a fifth of the window, and the plot keeps the room.
    const auto* side = dialog.findChild<QWidget*>(QStringLiteral("Sidepanel"));
    ASSERT_NE(side, nullptr);
    // At 800 pixels this allows the panel 160, and the plot must get at least 480.
    EXPECT_LE(side->width(), 800 / 5);
    EXPECT_GE(dialog.MSChart()->width(), 800 * 3 / 5);

    // Zoomed in, "Hele grafen" brings back every line.
    QCustomPlot* plot = dialog.MSChart();
    plot->xAxis->setRange(5, 6);
    dialog.wholeChartButton()->click();
    EXPECT_LE(plot->xAxis->range().lower, 0.0);
    // Lines are half a minute apart, so the last of the 40 lies at 39 x 0.5 = 19.5 minutes.
    EXPECT_GE(plot->xAxis->range().upper, 39 * 0.5);

    dialog.Command1()->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(FrmGraph, TheTimeAxisCountsMinutesClockTimeOrLines) {
    frm_Graph dialog(sampleChart());
    dialog.show();
    QCustomPlot* plot = dialog.MSChart();
    EXPECT_EQ(dialog.view().axis, TimeAxis::Minutes);  // the default
    const struct {
        TimeAxis axis;
        const char* title;
        double keyOfLine3;  // line 3 lies 60 s after the first
    } cases[] = {
        {TimeAxis::Minutes, "Minutter", 1.0},
        {TimeAxis::Clock, "Tid", static_cast<double>(kStart.seconds()) - kClockKeyOffset + 60},
        {TimeAxis::Line, "Linje", 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The entry is found by the axis value stored as its data, so the test does not depend on
        // the order of the entries.
        dialog.timeAxisBox()->setCurrentIndex(dialog.timeAxisBox()->findData(static_cast<int>(c.axis)));
        EXPECT_EQ(plot->xAxis->label(), QString::fromUtf8(c.title));
        const QVector<double> keys = keysOf(plot->graph(0));
        ASSERT_EQ(keys.size(), 40);
        EXPECT_DOUBLE_EQ(keys.at(2), c.keyOfLine3);
        // The turning points follow the axis: the first at line 10, 270 s after the start.
        const QVector<double> marks = keysOf(graphNamed(plot, QStringLiteral("Snupunkter")));
        EXPECT_DOUBLE_EQ(marks.at(0), c.axis == TimeAxis::Line
                                          ? 10.0
                                          : (c.axis == TimeAxis::Minutes ? 4.5 : c.keyOfLine3 + 210));
    }
    // The clock's labels: the time of day, and the date under the first tick.
    dialog.timeAxisBox()->setCurrentIndex(dialog.timeAxisBox()->findData(static_cast<int>(TimeAxis::Clock)));
    const QVector<QString> clock = plot->xAxis->tickVectorLabels();
    ASSERT_FALSE(clock.isEmpty());
    EXPECT_TRUE(clock.first().contains(QStringLiteral("03.12.2012"))) << clock.first().toStdString();
    EXPECT_TRUE(clock.last().contains(QStringLiteral("10:"))) << clock.last().toStdString();
}

TEST(FrmGraph, TickLabelsFollowTheRegionalSettings) {
    const struct {
        QLocale locale;
        double from;
        double to;
        const char* label;
    } cases[] = {
        {kNorwegian, 0, 2, "0,5"},
        {kNorwegian, 0, 20000, "10\u00a0000"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 0, 20000, "10,000"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 0, 2, "0.5"},
    };
    for (const auto& c : cases) {
        QCustomPlot plot;
        plot.resize(600, 400);
        plot.xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new NumberTicker(c.locale)));
        plot.xAxis->setRange(c.from, c.to);
        // The ticks and their labels are worked out in the replot; read before it, the labels
        // would not match the range just set.
        plot.replot();
        const QVector<QString> labels = plot.xAxis->tickVectorLabels();
        EXPECT_TRUE(labels.contains(QString::fromUtf8(c.label)))
            << QStringList(labels.begin(), labels.end()).join(QLatin1Char('|')).toStdString();
    }
}

TEST(FrmGraph, TheLogarithmicAxisLeavesOutZeroAndNegativeValues) {
    OverviewChart chart = sampleChart();
    chart.series = {
        seriesOf(QStringLiteral("D"), QStringLiteral("Masse 44 (CO2)"), {1e-10, 0, -2e-11, 3e-10, 0})};
    chart.cycles.reset();
    chart.turningPoints.clear();
    frm_Graph dialog(chart);
    QCustomPlot* plot = dialog.MSChart();
    EXPECT_EQ(plot->graph(0)->data()->size(), 5);
    EXPECT_TRUE(dialog.leftOutNote()->text().isEmpty());

    dialog.logarithmicBox()->setChecked(true);
    EXPECT_EQ(plot->yAxis->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_EQ(plot->graph(0)->data()->size(), 2);
    EXPECT_GT(plot->yAxis->range().lower, 0.0);
    EXPECT_LE(plot->yAxis->range().lower, 1e-10);
    EXPECT_GE(plot->yAxis->range().upper, 3e-10);
    EXPECT_EQ(dialog.leftOutNote()->text(),
              QStringLiteral("3 linjer med verdi 0 eller lavere vises ikke på logaritmisk akse."));
    dialog.logarithmicBox()->setChecked(false);
    EXPECT_EQ(plot->yAxis->scaleType(), QCPAxis::stLinear);
    EXPECT_EQ(plot->graph(0)->data()->size(), 5);
    EXPECT_TRUE(dialog.leftOutNote()->text().isEmpty());

    // Every decade of the values has its label, down to the lowest value's own.
    chart.series = {seriesOf(QStringLiteral("D"), QStringLiteral("Masse 44 (CO2)"), {2e-14, 5e-12, 4e-10})};
    frm_Graph decades(chart);
    decades.show();
    decades.logarithmicBox()->setChecked(true);
    QCustomPlot* logPlot = decades.MSChart();
    logPlot->replot();
    const QVector<double> ticks = logPlot->yAxis->tickVector();
    const QVector<QString> labels = logPlot->yAxis->tickVectorLabels();
    for (const double decade : {1e-14, 1e-13, 1e-12, 1e-11, 1e-10}) {
        // Ticks are compared by ratio: at 1e-14 a fixed tolerance would match neighbouring decades
        // or nothing at all. The range is checked as well, since a tick can lie outside the
        // visible axis. The lowest value is 2e-14, so the axis has to reach down to 1e-14.
        const auto at = std::find_if(ticks.begin(), ticks.end(),
                                     [decade](double t) { return std::abs(t / decade - 1) < 1e-6; });
        ASSERT_NE(at, ticks.end()) << decade;
        EXPECT_FALSE(labels.at(at - ticks.begin()).isEmpty()) << decade;
        EXPECT_GE(decade, logPlot->yAxis->range().lower);
    }
}

TEST(FrmGraph, CheckedColumnsAreSeriesReadOnlyWhenFirstChecked) {
    OverviewChart chart = sampleChart();
    int reads = 0;
    // Counts the calls and returns a series for each letter asked for. The window may ask again
    // only for a column it has not read before.
    chart.readColumns = [&reads](const QStringList& letters) {
        ++reads;
        QVector<ChartSeries> read;
        for (const QString& letter : letters)
            read.append(seriesOf(letter,
                                 letter == QLatin1String("C") ? QStringLiteral("H2") : QStringLiteral("O2"),
                                 QVector<double>(40, 7e-10)));
        return read;
    };
    frm_Graph dialog(chart);
    QListWidget* list = dialog.columnList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Masse 44 (CO2)"));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);  // the chosen column
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    QCustomPlot* plot = dialog.MSChart();
    EXPECT_EQ(plot->yAxis->label(), QStringLiteral("Masse 44 (CO2)"));

    list->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(reads, 1);
    ASSERT_NE(graphNamed(plot, QStringLiteral("O2")), nullptr);
    EXPECT_NE(graphNamed(plot, QStringLiteral("O2"))->pen().color(), plot->graph(0)->pen().color());
    // With one series the axis bears its heading; two series share the axis, so the title turns
    // into the general "Verdi".
    EXPECT_EQ(plot->yAxis->label(), QStringLiteral("Verdi"));
    EXPECT_TRUE(plot->legend->visible());
    EXPECT_TRUE(plot->legend->hasItemWithPlottable(graphNamed(plot, QStringLiteral("O2"))));

    // Off and on again: no second read.
    list->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(graphNamed(plot, QStringLiteral("O2")), nullptr);
    list->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(reads, 1);

    // A column that cannot be read stays unchecked, and the window says why.
    chart.readColumns = [](const QStringList&) -> QVector<ChartSeries> {
        throw DbError(QStringLiteral("disk borte"));
    };
    frm_Graph failing(chart);
    // Checking the item starts the read inside a Qt signal, and an exception may not pass through
    // Qt's signal code. The window has to catch it, uncheck the item and put the reason in the
    // read-out.
    failing.columnList()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(failing.columnList()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(failing.readOut()->text().contains(QStringLiteral("disk borte")));
    // Nor does a failure outside the error model leave the window.
    chart.readColumns = [](const QStringList&) -> QVector<ChartSeries> { throw std::bad_alloc(); };
    frm_Graph shortOfMemory(chart);
    shortOfMemory.columnList()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(shortOfMemory.columnList()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(shortOfMemory.readOut()->text(),
              QStringLiteral("Kolonnen kan ikke leses: Det er ikke nok minne."));
    // Nor one of no exception class at all.
    chart.readColumns = [](const QStringList&) -> QVector<ChartSeries> { throw 42; };
    frm_Graph odd(chart);
    odd.columnList()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(odd.columnList()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(odd.readOut()->text(), QStringLiteral("Kolonnen kan ikke leses: en ukjent feil."));
}

TEST(FrmGraph, TheReadOutNamesThePointUnderThePointerWithoutAWholeReplot) {
    frm_Graph dialog(sampleChart());
    dialog.show();
    QCustomPlot* plot = dialog.MSChart();
    plot->replot();
    int replots = 0;
    QObject::connect(plot, &QCustomPlot::afterReplot, [&replots] { ++replots; });

    // Line 10: 270 s after 10:00:00, the dip's value.
    const QPointF at(plot->xAxis->coordToPixel(4.5), plot->yAxis->coordToPixel(1e-10));
    // The pointer is 3 pixels to the right of the point and 2 above it, so the test covers the
    // search for the nearest point and not just an exact hit.
    QMouseEvent move(QEvent::MouseMove, at + QPointF(3, -2), plot->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &move);
    EXPECT_EQ(dialog.readOut()->text(),
              QStringLiteral("Linje 10   03.12.2012 10:04:30   4,50 minutter   Masse 44 (CO2): 1E-10"));
    // The read-out has to follow the pointer without drawing the whole chart again, which would
    // cost time at each mouse move on a long log.
    EXPECT_EQ(replots, 0);

    // Far from every point: no read-out.
    EXPECT_TRUE(dialog.readOutAt(QPointF(at.x(), plot->yAxis->coordToPixel(5e-10) - 200)).isEmpty());
}

TEST(FrmGraph, TheCycleSearchShowsItsThresholdRunsAndNumberedTurningPoints) {
    frm_Graph dialog(sampleChart());
    QCustomPlot* plot = dialog.MSChart();
    QCPGraph* threshold = graphNamed(plot, QStringLiteral("Terskel"));
    ASSERT_NE(threshold, nullptr);
    EXPECT_EQ(threshold->name(), QStringLiteral("Terskel 2E-10"));
    EXPECT_TRUE(plot->legend->hasItemWithPlottable(threshold));

    QVector<QCPRange> spans;
    QStringList numbers;
    for (int i = 0; i < plot->itemCount(); ++i) {
        // A run is drawn as a rectangle and a turning point's number as a text item, so the item
        // types tell them apart.
        if (auto* rect = qobject_cast<QCPItemRect*>(plot->item(i)))
            spans.append(QCPRange(rect->topLeft->coords().x(), rect->bottomRight->coords().x()));
        if (auto* text = qobject_cast<QCPItemText*>(plot->item(i))) numbers.append(text->text());
    }
    ASSERT_EQ(spans.size(), 2);
    EXPECT_DOUBLE_EQ(spans[0].lower, 4.0);  // minutes of lines 9 and 11
    EXPECT_DOUBLE_EQ(spans[0].upper, 5.0);
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCPGraph* marks = graphNamed(plot, QStringLiteral("Snupunkter"));
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(plot->legend->hasItemWithPlottable(marks));

    // Marks laid over by request stay through a change of axis; the level runs straight to its end.
    dialog.setMarks({{kStart.addSeconds(240), kStart.addSeconds(330), 4e-10, QStringLiteral("1"), 3e-10}});
    dialog.timeAxisBox()->setCurrentIndex(dialog.timeAxisBox()->findData(static_cast<int>(TimeAxis::Line)));
    int levels = 0;
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto* line = qobject_cast<QCPItemLine*>(plot->item(i))) {
            ++levels;
            EXPECT_DOUBLE_EQ(line->start->coords().x(), 9.0);
            EXPECT_DOUBLE_EQ(line->end->coords().x(), 12.0);
            EXPECT_DOUBLE_EQ(line->start->coords().y(), 4e-10);
            EXPECT_DOUBLE_EQ(line->end->coords().y(), 3e-10);
        }
    EXPECT_EQ(levels, 1);
}

TEST(FrmGraph, SavesThePictureAsPngSvgAndPdf) {
    QTemporaryDir dir;
    frm_Graph dialog(sampleChart());
    dialog.show();
    QString error;
    const QString png = dir.filePath(QStringLiteral("graf.png"));
    ASSERT_TRUE(dialog.savePicture(png, QSize(640, 360), &error)) << error.toStdString();
    EXPECT_EQ(QImage(png).size(), QSize(640, 360));

    const QString svg = dir.filePath(QStringLiteral("graf.svg"));
    ASSERT_TRUE(dialog.savePicture(svg, QSize(640, 360), &error)) << error.toStdString();
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QString svgText = QString::fromUtf8(svgFile.readAll());
    EXPECT_TRUE(svgText.contains(QStringLiteral("width=\"640")));
    // The title between two tags means it was written as text; letters drawn as outlines would not
    // be found.
    EXPECT_TRUE(svgText.contains(QStringLiteral(">Minutter<"))) << "axis title as text";
    EXPECT_TRUE(svgText.contains(QStringLiteral(">Masse 44 (CO2)<")));

    const QString pdf = dir.filePath(QStringLiteral("graf.pdf"));
    ASSERT_TRUE(dialog.savePicture(pdf, QSize(640, 360), &error)) << error.toStdString();
    QProcess text;
    // Needs the pdftotext program on the path; "-" sends the text to standard output. Finding the
    // titles shows that the PDF holds text and not a picture of it.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString pdfText = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Minutter"))) << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Masse 44 (CO2)")));

    EXPECT_FALSE(dialog.savePicture(dir.filePath(QStringLiteral("graf.bmp")), QSize(640, 360), &error));
    EXPECT_TRUE(error.contains(QStringLiteral(".png, .svg eller .pdf")));
    // The folder "mangler" does not exist, so the file cannot be opened, and the message has to
    // name the file.
    EXPECT_FALSE(
        dialog.savePicture(dir.filePath(QStringLiteral("mangler/graf.png")), QSize(640, 360), &error));
    EXPECT_TRUE(error.contains(QLatin1String("graf.png")));
}

TEST(FrmGraph, CycleWindowsShowOnRequest) {
    // A chart without cycle windows hides the box. isHidden() is asked instead of isVisible(),
    // which is false for each part of a window that has not been shown.
    EXPECT_TRUE(frm_Graph(sampleChart()).cycleWindowsBox()->isHidden());
    OverviewChart chart = sampleChart();
    // Lines 8 to 12 and 18 to 22.
    chart.cycles->windows = {
        {kStart.addSeconds(210), kStart.addSeconds(330), 5e-10, QString(), std::nullopt},
        {kStart.addSeconds(510), kStart.addSeconds(630), 5e-10, QString(), std::nullopt}};
    frm_Graph dialog(chart);
    QCheckBox* box = dialog.cycleWindowsBox();
    EXPECT_FALSE(box->isHidden());
    EXPECT_FALSE(box->isChecked());
    QCustomPlot* plot = dialog.MSChart();
    const int without = plot->itemCount();
    // A band and a baseline line per cycle.
    box->setChecked(true);
    EXPECT_EQ(plot->itemCount(), without + 4);
    box->setChecked(false);
    EXPECT_EQ(plot->itemCount(), without);
}

TEST(FrmGraph, AGrownLogShowsTheWindowsOfItsNewCycles) {
    OverviewChart chart = sampleChart();
    chart.cycles->windows = {
        {kStart.addSeconds(210), kStart.addSeconds(330), 5e-10, QString(), std::nullopt}};
    OverviewChart grown = chart;
    grown.cycles->windows.append(
        {kStart.addSeconds(510), kStart.addSeconds(630), 5e-10, QString(), std::nullopt});
    // The grown chart is captured by value, so the function does not depend on a local variable.
    // showGrownLog() calls it and redraws; the box stays checked, and the second cycle's window
    // appears without a new click.
    chart.readGrown = [grown](const QStringList&) { return std::optional<OverviewChart>(grown); };
    frm_Graph dialog(chart);
    QCustomPlot* plot = dialog.MSChart();
    const int without = plot->itemCount();
    dialog.cycleWindowsBox()->setChecked(true);
    EXPECT_EQ(plot->itemCount(), without + 2);
    dialog.showGrownLog();
    // A band and a baseline line for each of the two cycles.
    EXPECT_EQ(plot->itemCount(), without + 4);
}

TEST(FrmGraph, AZoomReadsTheLinesInViewInTheirOwnDetail) {
    // The whole chart shows every tenth of 400 lines; the span read gives every line of it.
    OverviewChart chart = sampleChart();
    chart.lineCount = 400;
    QList<QPair<qint64, qint64>> spans;
    // Notes each span asked for and answers with every line in it, 3 s apart. Ten such lines make
    // the 30 s between the points of the whole chart, so both fit on the same time axis.
    chart.readSpan = [&spans](const QStringList& letters, qint64 firstLine, qint64 lastLine) {
        spans.append({firstLine, lastLine});
        ChartSeries s;
        s.letter = letters.value(0);
        for (qint64 line = firstLine; line <= lastLine; ++line) {
            s.points.x.append(static_cast<double>(line));
            s.points.seconds.append(3.0 * static_cast<double>(line - 1));
            s.points.y.append(2e-10);
        }
        s.positive = s.points;
        return QVector<ChartSeries>{s};
    };
    for (ChartPoints* p : {&chart.series[0].points, &chart.series[0].positive})
        for (qsizetype k = 0; k < p->size(); ++k) {
            p->x[k] = 10.0 * static_cast<double>(k) + 1;
            p->seconds[k] = 30.0 * static_cast<double>(k);
        }
    frm_Graph dialog(chart);
    dialog.timeAxisBox()->setCurrentIndex(dialog.timeAxisBox()->findData(static_cast<int>(TimeAxis::Line)));
    QCustomPlot* plot = dialog.MSChart();
    QCPGraph* graph = graphNamed(plot, QStringLiteral("Masse 44"));
    ASSERT_NE(graph, nullptr);

    // The whole log in view: nothing to read.
    dialog.wholeChartButton()->click();
    dialog.showDetailOfView();
    EXPECT_TRUE(spans.isEmpty());

    plot->xAxis->setRange(100.5, 150.5);
    dialog.showDetailOfView();
    ASSERT_EQ(spans.size(), 1);
    // The view 100.5 to 150.5 is widened outwards to whole lines, so the curve also runs through
    // the view's edges.
    EXPECT_EQ(spans[0], qMakePair(qint64(100), qint64(151)));
    graph = graphNamed(plot, QStringLiteral("Masse 44"));
    const QVector<double> keys = keysOf(graph);
    // Lines 1, 11, ..., 91 as before, every line 100 to 151, then 161, ... as before.
    EXPECT_EQ(keys.size(), 10 + 52 + 24);
    EXPECT_EQ(keys.at(9), 91.0);
    EXPECT_EQ(keys.at(10), 100.0);
    EXPECT_EQ(keys.at(61), 151.0);
    EXPECT_EQ(keys.at(62), 161.0);
    // The view stays where it was.
    EXPECT_EQ(plot->xAxis->range().lower, 100.5);
}

namespace {

// The runs of near-black pixels along row y of the plot's rectangle, drawn anew.
int darkRunsAlong(QCustomPlot* plot, int y) {
    // Drawn at scale 1 and the widget's own size, so a pixel row of the image is the same row
    // coordToPixel() gives for the plot.
    const QImage image = plot->toPixmap(plot->width(), plot->height(), 1.0).toImage();
    const QRect area = plot->axisRect()->rect();
    int runs = 0;
    bool inRun = false;
    for (int x = area.left() + 2; x < area.right() - 2; ++x) {
        const QColor c = image.pixelColor(x, y);
        const bool dark = c.red() < 110 && c.green() < 110 && c.blue() < 110;
        // A solid line gives 1 and a dashed one a run for each dash. All three colour parts must
        // be under 110, so one part of 110 or more is enough to leave a pixel out.
        runs += dark && !inRun ? 1 : 0;
        inRun = dark;
    }
    return runs;
}

// button is the one that causes the event and held those down after it. So a press names its
// button in both, a move names none in button, and a release has none left in held. Drags are
// followed by these states.
void sendMouse(QWidget* to, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, to->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

}  // namespace

TEST(FrmGraph, TheThresholdIsDashedInItsOwnColourAtAnyZoomAndTheLegendLiesOutsideTheData) {
    frm_Graph dialog(sampleChart());
    dialog.resize(1000, 600);
    dialog.show();
    QCustomPlot* plot = dialog.MSChart();
    plot->replot();
    const int y = static_cast<int>(std::lround(plot->yAxis->coordToPixel(2e-10)));
    EXPECT_GE(darkRunsAlong(plot, y), 20);
    // A hundredfold zoom on the time axis: still dashes, not one solid line.
    plot->xAxis->setRange(plot->xAxis->range().center(), plot->xAxis->range().size() / 100, Qt::AlignCenter);
    plot->replot();
    // Twenty runs at both zooms mean the dashes are laid out in pixels and do not stretch with the
    // axis.
    EXPECT_GE(darkRunsAlong(plot, y), 20);

    ASSERT_TRUE(plot->legend->visible());
    EXPECT_FALSE(plot->legend->outerRect().intersects(plot->axisRect()->rect()));
    // The overlay has no legend, and the overview's comes back after it.
    OverviewChart withCurves = overlayChart(3);
    frm_Graph both(withCurves);
    both.show();
    both.overlayBox()->setChecked(true);
    EXPECT_FALSE(both.MSChart()->legend->visible());
    both.overlayBox()->setChecked(false);
    both.MSChart()->replot();
    EXPECT_TRUE(both.MSChart()->legend->visible());
    EXPECT_FALSE(both.MSChart()->legend->outerRect().intersects(both.MSChart()->axisRect()->rect()));
}

TEST(FrmGraph, AsManyTurningPointNumbersShowAsFitWithoutOverlap) {
    // 30 cycles of ten lines each, the dip at each tenth line.
    OverviewChart chart = sampleChart();
    QVector<double> values;
    chart.turningPoints.clear();
    for (int i = 1; i <= 300; ++i) {
        values.append(i % 10 == 0 ? 1e-10 : 5e-10);
        if (i % 10 == 0) chart.turningPoints.append({i / 10, static_cast<double>(i), 30.0 * (i - 1), 1e-10});
    }
    chart.series = {seriesOf(QStringLiteral("D"), QStringLiteral("Masse 44 (CO2)"), values)};
    chart.lineCount = 300;
    frm_Graph dialog(chart);
    dialog.resize(700, 500);
    dialog.show();
    QCustomPlot* plot = dialog.MSChart();
    // Replots first, because which numbers show depends on the range and the room at the time of
    // drawing. A hidden number can stay in the plot as an item, so visible() decides and not the
    // count of items.
    const auto shownNumbers = [plot] {
        plot->replot();
        QVector<QRectF> boxes;
        for (int i = 0; i < plot->itemCount(); ++i)
            if (auto* text = qobject_cast<QCPItemText*>(plot->item(i)); text && text->visible())
                boxes.append(QRectF(text->topLeft->pixelPosition(), text->bottomRight->pixelPosition()));
        return boxes;
    };
    const QVector<QRectF> whole = shownNumbers();
    EXPECT_GT(whole.size(), 5);
    EXPECT_LT(whole.size(), 30);
    for (qsizetype a = 0; a < whole.size(); ++a)
        for (qsizetype b = a + 1; b < whole.size(); ++b) EXPECT_FALSE(whole.at(a).intersects(whole.at(b)));
    // Zoomed in on three cycles: each of their numbers shows.
    plot->xAxis->setRange(18, 31);  // cycles 4 to 6, at 19.5, 24.5 and 29.5 minutes
    // Cycle 3 at 14.5 and cycle 7 at 34.5 minutes lie outside the range and must not be counted.
    EXPECT_EQ(shownNumbers().size(), 3);
}

TEST(FrmGraph, EscapeEndsADragWhereItBeganAndLeavesTheWindowOpen) {
    frm_Graph dialog(sampleChart());
    dialog.resize(1000, 600);
    dialog.show();
    QCustomPlot* plot = dialog.MSChart();
    plot->replot();
    const QCPRange keys = plot->xAxis->range();
    const QCPRange values = plot->yAxis->range();
    const QPointF from = plot->axisRect()->rect().center() - QPointF(100, 60);
    const QPointF to = from + QPointF(200, 120);
    // Sent straight to the plot, so no focus or active window is needed; the key typed as on a
    // keyboard comes at the end of the test.
    const auto escape = [plot] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &key);
    };

    // A zoom rectangle, clearly visible while it is dragged; Escape drops it and zooms nowhere.
    sendMouse(plot, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(plot, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(plot->selectionRect()->isActive());
    const QImage dragged = plot->toPixmap(plot->width(), plot->height(), 1.0).toImage();
    const QColor inside = dragged.pixelColor(((from + to) / 2).toPoint() + QPoint(3, 3));
    EXPECT_LT(inside.red(), 215) << "the rectangle's inside stands out from the white";
    escape();
    EXPECT_FALSE(plot->selectionRect()->isActive());
    // The button is still down when Escape comes, and its release would normally finish the zoom.
    // After Escape it must change neither axis.
    sendMouse(plot, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(plot->xAxis->range(), keys);
    EXPECT_EQ(plot->yAxis->range(), values);
    EXPECT_TRUE(dialog.isVisible());

    // A move with the right button goes back to where it began.
    sendMouse(plot, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    sendMouse(plot, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    EXPECT_NE(plot->xAxis->range(), keys);
    escape();
    EXPECT_EQ(plot->xAxis->range(), keys);
    EXPECT_EQ(plot->yAxis->range(), values);
    // The right button is still held in this event, so a window that only put the ranges back,
    // without ending the drag, would move the chart again.
    sendMouse(plot, QEvent::MouseMove, to + QPointF(30, 0), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(plot->xAxis->range(), keys) << "the move ended with Escape";
    sendMouse(plot, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);

    // Escape with nothing dragged leaves the window open too, as typed on the keyboard; the
    // window's close key closes it.
    escape();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(plot, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // 0 is also QDialog::Rejected, so it is the visible window above that shows the dialog has not
    // ended; the close key below gives Accepted.
    EXPECT_EQ(dialog.result(), 0);
    QTest::keyClick(plot, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(FrmGraph, TheReadOutAndItsMarkerGoAfterTheWholeChartAndWhenThePointerLeaves) {
    frm_Graph dialog(sampleChart());
    dialog.show();
    QCustomPlot* plot = dialog.MSChart();
    plot->replot();
    QCPItemTracer* marker = nullptr;
    const auto pointAtLine10 = [&] {
        const QPointF at(plot->xAxis->coordToPixel(4.5), plot->yAxis->coordToPixel(1e-10));
        sendMouse(plot, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        marker = nullptr;
        for (int i = 0; i < plot->itemCount(); ++i)
            if (auto* t = qobject_cast<QCPItemTracer*>(plot->item(i))) marker = t;
        ASSERT_NE(marker, nullptr);
        ASSERT_FALSE(dialog.readOut()->text().isEmpty());
        ASSERT_TRUE(marker->visible());
    };
    pointAtLine10();
    // The marker is read through the same pointer after the click, so the button has to hide the
    // item and not delete it.
    dialog.wholeChartButton()->click();
    EXPECT_TRUE(dialog.readOut()->text().isEmpty());
    EXPECT_FALSE(marker->visible());

    pointAtLine10();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(plot, &leave);
    EXPECT_TRUE(dialog.readOut()->text().isEmpty());
    EXPECT_FALSE(marker->visible());
}

TEST(Overlay, CycleListsReadNumbersAndRanges) {
    // A list comes back sorted and without duplicates, and blanks around numbers are allowed: " 3
    // , 1-2 ,3" gives 1, 2, 3. Cycles count from 1. One wrong part refuses the whole list, as does
    // a falling range or an empty text, so a typing error does not show a part of the cycles.
    const struct {
        const char* text;
        std::optional<QVector<int>> cycles;
    } cases[] = {
        {"1,5,10-12", QVector<int>{1, 5, 10, 11, 12}},
        {" 3 , 1-2 ,3", QVector<int>{1, 2, 3}},
        {"7", QVector<int>{7}},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"5-2", std::nullopt},
        {"1,x", std::nullopt},
        {"-3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseCycleList(QString::fromUtf8(c.text)), c.cycles) << c.text;
}

TEST(Overlay, NormalisedDividesByTheBaselineTheFiguresUse) {
    // A window of 2 minutes whose baseline runs from 1 at Start to 2 at Slutt, and on beyond it.
    CycleCurve sloped;
    // The baseline is 1 + t / 2 at minute t, that is 1, 1.5, 2 and 2.5. With S0 at 0 the values
    // become 1.5, 0.5, 0.5 and 1.
    sloped.minutes = {0, 1, 2, 3};
    sloped.values = {1.5, 0.75, 1, 2.5};
    sloped.baseline = 1;
    sloped.baselineAtStart = 1;
    sloped.baselineAtEnd = 2;
    sloped.endMinutes = 2;
    CycleCurve before = sloped;  // a file from before b(t): G flat
    before.baselineAtStart.reset();
    before.baselineAtEnd.reset();
    CycleCurve belowZero = sloped;  // the line runs on below S0 after Slutt
    belowZero.baselineAtEnd = 0.6;
    OverlayView view;
    view.normalised = true;
    struct Case {
        const char* name;
        const CycleCurve& curve;
        double zero;
        QVector<double> values;
    };
    // With S0 = 0.5 it is taken from both sides: (0.75 - 0.5) / (1.5 - 0.5) = 0.25 at minute 1. In
    // the last case the line falls by 0.2 a minute and is 0.4 at minute 3, under S0. One such
    // point drops the whole curve, not just itself.
    const Case cases[] = {
        {"b(t)", sloped, 0, {1.5, 0.5, 0.5, 1}},
        {"b(t) above S0", sloped, 0.5, {2, 0.25, 0.5 / 1.5, 1}},
        {"G of a file from before", before, 0, {1.5, 0.75, 1, 2.5}},
        {"b(t) not above S0 at a time", belowZero, 0.5, {}},
    };
    for (const Case& c : cases) {
        const DrawnCurve drawn = drawnCurve(c.curve, c.zero, view);
        EXPECT_EQ(drawn.values, c.values) << c.name;
        EXPECT_EQ(drawn.minutes, c.values.isEmpty() ? QVector<double>{} : c.curve.minutes) << c.name;
    }
}

// The cycles' lines are read when the overlay is shown, once, and in a follow round only while
// it is shown; a failed read leaves the plain chart and says why.
TEST(Overlay, TheWindowReadsTheCyclesOnlyWhenItLaysThemOver) {
    const QVector<CycleCurve> three = overlayChart(3).cycles->curves;
    int reads = 0;
    // Turns a chart into one whose cycles are yet to be read: the curves are emptied and
    // readCurves hands out the three, counting each call.
    const auto unread = [&reads, three](OverviewChart chart) {
        chart.cycles->curves.clear();
        chart.cycles->readCurves = [&reads, three] {
            ++reads;
            return three;
        };
        return chart;
    };
    OverviewChart chart = unread(overlayChart(0));
    // Each grown chart carries the same function, so the log can grow again and again. A
    // std::function is needed because it refers to itself, by reference; it is declared before the
    // windows and so outlives them.
    std::function<std::optional<OverviewChart>(const QStringList&)> grow = [&](const QStringList&) {
        OverviewChart grown = unread(overlayChart(0));
        grown.readGrown = grow;
        return std::optional<OverviewChart>(grown);
    };
    chart.readGrown = grow;
    frm_Graph dialog(chart);
    QCustomPlot* plot = dialog.MSChart();
    ASSERT_FALSE(dialog.overlayBox()->isHidden());
    dialog.showGrownLog();
    EXPECT_EQ(reads, 0);
    dialog.overlayBox()->setChecked(true);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(plot->graphCount(), 3);
    // Index 2 is the choice of the first and the last cycle. It stays through the rounds below,
    // which is why the last count is 2 of the three curves.
    dialog.cycleChoiceBox()->setCurrentIndex(2);
    dialog.overlayBox()->setChecked(false);
    dialog.overlayBox()->setChecked(true);
    EXPECT_EQ(reads, 1);
    // The grown chart comes with unread curves, so with the overlay shown they have to be read
    // again.
    dialog.showGrownLog();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(plot->graphCount(), 2);

    chart.cycles->readCurves = []() -> QVector<CycleCurve> { throw DbError(QStringLiteral("disk borte")); };
    frm_Graph failing(chart);
    failing.overlayBox()->setChecked(true);
    EXPECT_FALSE(failing.overlayBox()->isChecked());
    EXPECT_FALSE(failing.showsOverlay());
    EXPECT_EQ(failing.readOut()->text(), QStringLiteral("Syklusene kan ikke leses: disk borte"));
}

TEST(Overlay, TheWindowLaysTheChosenCyclesOverEachOtherColouredByNumber) {
    frm_Graph plain(sampleChart());
    EXPECT_TRUE(plain.overlayBox()->isHidden());  // no cycle with figures

    frm_Graph dialog(overlayChart(30));
    dialog.show();
    QCustomPlot* plot = dialog.MSChart();
    ASSERT_FALSE(dialog.overlayBox()->isHidden());
    EXPECT_EQ(dialog.overlayBox()->text(), QStringLiteral("Overlegg sykluser"));
    dialog.overlayBox()->setChecked(true);
    ASSERT_TRUE(dialog.showsOverlay());
    ASSERT_EQ(plot->graphCount(), 30);
    EXPECT_EQ(plot->xAxis->label(), QStringLiteral("Tid (min)"));
    EXPECT_EQ(plot->yAxis->label(), QStringLiteral("Masse 44 (CO2)"));
    EXPECT_FALSE(dialog.columnList()->isEnabled());
    // Dark for the first cycle, light for the last, told apart in between; a colour bar names them.
    EXPECT_EQ(plot->graph(0)->pen().color(), cycleColour(1, 1, 30));
    EXPECT_LT(plot->graph(0)->pen().color().lightness(), plot->graph(29)->pen().color().lightness());
    EXPECT_NE(plot->graph(14)->pen().color(), plot->graph(15)->pen().color());
    QCPColorScale* bar = nullptr;
    // The colour bar is an element of the plot's layout and not an item or a graph, so it is
    // searched for there; the same search after the overlay is left must find none.
    for (int i = 0; i < plot->plotLayout()->elementCount(); ++i)
        if (auto* scale = qobject_cast<QCPColorScale*>(plot->plotLayout()->elementAt(i))) bar = scale;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->axis()->label(), QStringLiteral("Syklus"));
    EXPECT_EQ(bar->dataRange(), QCPRange(1, 30));

    // Which cycles: every n-th, the first and the last, a list.
    dialog.cycleChoiceBox()->setCurrentIndex(1);
    // Every tenth of 30 from the first on: 1, 11 and 21.
    dialog.cycleStepBox()->setValue(10);
    ASSERT_EQ(plot->graphCount(), 3);
    EXPECT_EQ(plot->graph(1)->name(), QStringLiteral("Syklus 11"));
    dialog.cycleChoiceBox()->setCurrentIndex(2);
    ASSERT_EQ(plot->graphCount(), 2);
    EXPECT_EQ(plot->graph(1)->name(), QStringLiteral("Syklus 30"));
    dialog.cycleChoiceBox()->setCurrentIndex(3);
    dialog.cycleListEdit()->setText(QStringLiteral("1-3,5"));
    // The cycles 1, 2, 3 and 5. Cycle 2 has no baseline, so normalising below leaves three.
    ASSERT_EQ(plot->graphCount(), 4);

    // Normalised: θ = (v − S0) / (G − S0), each cycle by its own baseline; one without is left out.
    dialog.normalisedBox()->setChecked(true);
    ASSERT_EQ(plot->graphCount(), 3);
    EXPECT_EQ(plot->yAxis->label(), QStringLiteral("C/C0"));
    EXPECT_EQ(valuesOf(plot->graph(0)), (QVector<double>{1, 0, 0.5, 1}));
    EXPECT_EQ(keysOf(plot->graph(0)), (QVector<double>{0, 1, 2, 3}));
    // Time from the turning point, or from the combined export's zero point.
    dialog.alignBox()->setCurrentIndex(1);
    // The turning point lies at minute 1, so each time is less by 1. Choice 2 takes away the zero
    // point at -2, which adds 2.
    EXPECT_EQ(keysOf(plot->graph(0)), (QVector<double>{-1, 0, 1, 2}));
    dialog.alignBox()->setCurrentIndex(2);
    EXPECT_EQ(keysOf(plot->graph(0)), (QVector<double>{2, 3, 4, 5}));

    // The read-out names the cycle under the pointer: of curves lying on each other, the one drawn
    // on top.
    const QPointF at(plot->xAxis->coordToPixel(3), plot->yAxis->coordToPixel(0));
    // Normalised and aligned alike, cycles 1, 3 and 5 all have their 0 at minute 1 + 2 = 3. Cycle
    // 5 is drawn last and so lies on top.
    EXPECT_EQ(dialog.readOutAt(at), QStringLiteral("Syklus 5   3,00 minutter   C/C0: 0"));

    // Back to the overview: its series and no colour bar.
    dialog.overlayBox()->setChecked(false);
    EXPECT_EQ(plot->graph(0)->name(), QStringLiteral("Masse 44 (CO2)"));
    for (int i = 0; i < plot->plotLayout()->elementCount(); ++i)
        EXPECT_EQ(qobject_cast<QCPColorScale*>(plot->plotLayout()->elementAt(i)), nullptr);
    EXPECT_TRUE(dialog.columnList()->isEnabled());
}

TEST(Figure, PdfSvgAndPngAtTheirSizeWithTheTextAsText) {
    frm_Graph dialog(sampleChart());
    dialog.show();
    EXPECT_EQ(dialog.saveFigureButton()->text(), QStringLiteral("Lagre figur…"));
    QTemporaryDir dir;
    FigureSize size;  // one column, 85 mm, at 600 dpi
    size.heightMm = 60;
    size.fontPoints = 8;
    const QString png = dir.filePath(QStringLiteral("figur.png"));
    const QString svg = dir.filePath(QStringLiteral("figur.svg"));
    const QString pdf = dir.filePath(QStringLiteral("figur.pdf"));
    QString error;
    ASSERT_TRUE(dialog.saveFigure(png, size, &error)) << error.toStdString();
    ASSERT_TRUE(dialog.saveFigure(svg, size, &error)) << error.toStdString();
    ASSERT_TRUE(dialog.saveFigure(pdf, size, &error)) << error.toStdString();

    const QImage image(png);
    // 85 mm / 25.4 x 600 dpi = 2007.9, rounded to 2008.
    EXPECT_EQ(image.width(), 2008);
    EXPECT_EQ(image.height(), pixelsAt(60, 600));
    EXPECT_EQ(image.dotsPerMeterX(), 23622);  // 600 dpi
    // The axis titles with their units, as text in the SVG, at the figure's size in millimetres.
    const QString text = QString::fromUtf8([&] {
        QFile f(svg);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    EXPECT_TRUE(text.contains(QStringLiteral(">Tid (min)<"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(">Masse 44 (CO2)<")));
    // Every font of the PDF embedded; its page the figure's size.
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(fonts.waitForFinished(20000));
    const QStringList lines =
        QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdffonts prints two heading lines first, so three lines mean at least one font, and the loop
    // starts at index 2. Without this check a PDF with no font would pass.
    ASSERT_GE(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // The fields are counted from the end, because a font type such as "CID TrueType" holds a
        // blank and shifts the count from the front. The object ID is two numbers.
        const QStringList fields = lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // name type [encoding] emb sub uni object ID: "emb" is the fifth field from the end.
        ASSERT_GE(fields.size(), 6);
        EXPECT_EQ(fields.at(fields.size() - 5), QStringLiteral("yes")) << lines.at(i).toStdString();
    }
    // PDF and SVG on paper at the figure's size, to a pixel of the layout (0.26 mm).
    for (const QSizeF mm : {pdfPageMillimetres(pdf), svgMillimetres(svg)}) {
        // A layout pixel at 96 dpi is 25.4 / 96 = 0.265 mm, so 0.27 allows a size rounded by one
        // pixel.
        EXPECT_NEAR(mm.width(), 85, 0.27);
        EXPECT_NEAR(mm.height(), 60, 0.27);
    }
    // The window's own plot keeps its titles and fonts.
    EXPECT_EQ(dialog.MSChart()->xAxis->label(), QStringLiteral("Minutter"));

    size.widthMm = 5;
    EXPECT_FALSE(dialog.saveFigure(png, size, &error));
    EXPECT_EQ(error, QStringLiteral("Figuren må være mellom 10 og 1000 mm bred og høy."));
}

// The save dialog speaks Bokmål and opens on the home folder, then on the folder saved to last.
TEST(FrmGraph, SaveDialogIsBokmalAndOpensInTheFolderSavedToLast) {
    installLanguage(Language::Norwegian);
    QStringList seen;
    // askSavePath() does not return until its dialog is closed, so the dialog has to be answered
    // from a timer that runs in its event loop. It looks every 10 ms and skips the rounds in which
    // no file dialog is open.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        // Each dialog leaves three texts, so six in all show that exactly two dialogs opened and
        // each was answered once.
        seen << dialog->directory().absolutePath() << dialog->labelText(QFileDialog::LookIn)
             << dialog->labelText(QFileDialog::Accept);
        dialog->reject();
    });
    poll.start();
    const QString filters = QStringLiteral("PNG-bilde (*.png)");
    EXPECT_TRUE(
        askSavePath(nullptr, QStringLiteral("Lagre bilde"), QStringLiteral("graf.png"), filters, nullptr)
            .isEmpty());
    QTemporaryDir folder;
    // The file need not exist: the folder of the path is what the next dialog opens in.
    rememberSavePath(folder.filePath(QStringLiteral("forrige.png")));
    askSavePath(nullptr, QStringLiteral("Lagre bilde"), QStringLiteral("graf.png"), filters, nullptr);
    EXPECT_EQ(seen, (QStringList{QDir::homePath(), "Søk i:", "&Lagre", QDir(folder.path()).absolutePath(),
                                 "Søk i:", "&Lagre"}));
}
