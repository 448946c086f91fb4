/*
 * Checks the chart dialog and its offscreen rendering against one small made-up chart. The tests
 * build their chart from sampleChart and either read the dialog's widgets and plot back or write a
 * PNG into a temporary folder. Clicks go through the real buttons, so what gets compared is the
 * effect of their handlers on the range, the items and the visibility.
 */
#include <qcustomplot.h>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include "cycles/chart_window.h"

using namespace bremlo;

namespace {

// Every tenth value dips to 1e-10, but only the dips at 10 and 20 are marked as turning points, so
// graph 1 must hold two points, not four.
OverviewChart sampleChart() {
    OverviewChart chart;
    chart.heading = QStringLiteral("Masse 44 (CO2)");
    chart.lineCount = 40;
    for (int i = 1; i <= 40; ++i) {
        chart.x.append(i);
        chart.y.append(i % 10 == 0 ? 1e-10 : 5e-10);
    }
    chart.turningX = {10, 20};
    chart.turningY = {1e-10, 1e-10};
    return chart;
}

// A twip is 1/1440 inch; adding 720, half the divisor, rounds to the nearest pixel: 14475 at 96
// dpi gives 965.
int twips(int value, int dpi) {
    return (value * dpi + 720) / 1440;
}

}  // namespace

TEST(FrmGraph, ShowsTheSeriesAndExitCloses) {
    const OverviewChart chart = sampleChart();
    frm_Graph dialog(chart);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Graf"));
    EXPECT_EQ(dialog.size(), QSize(twips(14475, dialog.logicalDpiX()), twips(8055, dialog.logicalDpiY())));
    EXPECT_EQ(dialog.Command1()->text(), QStringLiteral("Exit"));
    EXPECT_EQ(dialog.MSChart()->parentWidget(), dialog.Frame1());

    QCustomPlot* plot = dialog.MSChart();
    ASSERT_EQ(plot->graphCount(), 2);
    QCPGraphDataContainer& data = *plot->graph(0)->data();
    ASSERT_EQ(data.size(), chart.x.size());
    for (int i = 0; i < data.size(); ++i) {
        EXPECT_EQ(data.at(i)->key, chart.x[i]);
        EXPECT_EQ(data.at(i)->value, chart.y[i]);
    }
    EXPECT_EQ(plot->graph(1)->data()->size(), 2);
    EXPECT_EQ(plot->yAxis->label(), chart.heading);

    // Zoomed in, "Hele grafen" brings back every line.
    plot->xAxis->setRange(5, 6);
    dialog.wholeChartButton()->click();
    EXPECT_LE(plot->xAxis->range().lower, 1.0);
    EXPECT_GE(plot->xAxis->range().upper, 40.0);

    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    dialog.Command1()->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(FrmGraph, CycleWindowsShowOnRequest) {
    // isHidden tells whether the box itself was hidden; isVisible would be false either way, since
    // the dialog isn't shown.
    EXPECT_TRUE(frm_Graph(sampleChart()).cycleWindowsBox()->isHidden());
    OverviewChart chart = sampleChart();
    chart.cycleWindows = {{8, 12, 5e-10}, {18, 22, 5e-10}};
    frm_Graph dialog(chart);
    QCheckBox* box = dialog.cycleWindowsBox();
    EXPECT_FALSE(box->isHidden());
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(dialog.MSChart()->itemCount(), 0);
    // A band and a baseline line per cycle.
    box->setChecked(true);
    EXPECT_EQ(dialog.MSChart()->itemCount(), 4);
    box->setChecked(false);
    EXPECT_EQ(dialog.MSChart()->itemCount(), 0);
}

TEST(FrmGraph, RendersThePictureOffscreen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graf.png"));
    QString error;
    ASSERT_TRUE(renderOverviewChartPng(sampleChart(), path, &error)) << error.toStdString();
    const QImage image(path);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 800);
    // The folder mangler doesn't exist, so the write fails and the error must name the file.
    EXPECT_FALSE(
        renderOverviewChartPng(sampleChart(), dir.filePath(QStringLiteral("mangler/graf.png")), &error));
    EXPECT_TRUE(error.contains(QLatin1String("graf.png")));
}
