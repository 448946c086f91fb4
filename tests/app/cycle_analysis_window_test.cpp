// Button 10 and the window "Syklusanalyse" through the real wiring.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include "analysis/analysis_settings.h"
#include "analysis/cycle_summary.h"
#include "app/cycle_analysis_window.h"
#include "support/form1_harness.h"

using namespace bremlo;
using bremlo::test::Answer;
using bremlo::test::Form1Harness;

namespace {

// Column C at level 1.0 every 10 s with dips 0.2, 0.0, 0.2 at 610 s and 1250 s, a single low line at
// 1910 s closing the second: two cycles of stoichiometric time 0.3 min.
std::vector<bremlo::test::Line> twoDips() {
    const DateTime start = bremlo::test::at(2012, 12, 3, 10, 0, 0);
    std::vector<bremlo::test::Line> lines;
    for (int s = 0; s <= 1900; s += 10) {
        // Seconds since the start of the nearer dip: s = 620 gives 10 and the value 0.0, s = 640
        // gives 30 and the level 1.0 again. Before 610 s the result is negative, which the range
        // test below keeps at 1.0.
        const int into = s < 1250 ? s - 610 : s - 1250;
        double v = 1.0;
        if (into >= 0 && into <= 20) v = into == 10 ? 0.0 : 0.2;
        lines.push_back({start.addSeconds(s), {v}, {}});
    }
    lines.push_back({start.addSeconds(1910), {0.1}, {}});
    return lines;
}

// setText does not emit editingFinished, so the signal is sent by hand, as it would be when a user
// leaves the field.
void typeSetting(CycleAnalysisWindow* window, int index, const QString& text) {
    window->settingField(index)->setText(text);
    emit window->settingField(index)->editingFinished();
}

}  // namespace

// The button captioned "10. Syklusanalyse" is named Command11, hence the two numbers in this test.
TEST(CycleAnalysisWindow, WithoutADataFileButtonTenSaysWhatToDo) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    h.boxes.queue(Answer::ok());
    h.click(QStringLiteral("Command11"));
    EXPECT_EQ(
        h.boxes.lines(),
        QStringList{QStringLiteral("Ingen sykluser funnet ennå. Kjør «4. Finn antall sykluser» først.")});
}

TEST(CycleAnalysisWindow, TableSpreadsSettingsCopyAndSave) {
    Form1Harness h;
    h.insertLinesBeforeStart(twoDips());
    bremlo::test::writeColumnFile(h.folder, {"CO2"});
    ASSERT_TRUE(h.start());
    h.find<QRadioButton>(QStringLiteral("Option1"))->setChecked(true);
    h.boxes.queue({Answer::type(QStringLiteral("0")), Answer::type(QStringLiteral("0,5")), Answer::no()});
    h.click(QStringLiteral("Command7"));
    ASSERT_TRUE(QFileInfo::exists(h.folder.file(QStringLiteral("\\Syklusdata.txt"))));

    bool checked = false;
    // The checks run in the window's own event loop, so that the boxes it opens get their answers.
    const auto check = [&](CycleAnalysisWindow* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Syklusanalyse"));
        EXPECT_EQ(window->parentWidget(), &h.window());
        QTableWidget* table = window->table();
        ASSERT_EQ(table->rowCount(), 2);
        // Column 0 holds the check boxes; the figures follow in heading order.
        const int stoichiometric = CycleAnalysisWindow::tableColumn(&CycleFigures::stoichiometricTime);
        const int capacity = CycleAnalysisWindow::tableColumn(&CycleFigures::relativeCapacity);
        const int uptake = CycleAnalysisWindow::tableColumn(&CycleFigures::uptake);
        EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Med"));
        EXPECT_EQ(table->horizontalHeaderItem(stoichiometric)->text(),
                  QStringLiteral("Støkiometrisk tid (min)"));
        // The whole area of the hand dip, (10 / 60) · 2.6 minutes, to 4 significant digits.
        EXPECT_EQ(table->item(0, stoichiometric)->text(), QStringLiteral("0,4333"));
        EXPECT_EQ(table->item(1, capacity)->text(), QStringLiteral("100"));
        EXPECT_EQ(window->spreadTable()->item(0, stoichiometric)->text(), QStringLiteral("0,4333"));
        EXPECT_EQ(window->spreadTable()->item(1, stoichiometric)->text(), QStringLiteral("0"));
        EXPECT_TRUE(window->slopeLabel()->text().contains(QStringLiteral(": 0 % per syklus")));
        EXPECT_TRUE(window->calibrationLabel()->text().contains(QStringLiteral("ukalibrert")));
        // Two cycles are too few for a stability model: the label says so and the chart has no fit.
        EXPECT_EQ(window->stabilityLabel()->text(),
                  QStringLiteral("Stabilitet: For få punkter (2, minst 5)."));
        EXPECT_EQ(window->chart()->graph(2)->dataCount(), 0);
        // Both cycles keep 100 % and one breakthrough time: the two level series, each on its axis,
        // lie apart instead of one on the other.
        QCustomPlot* chart = window->chart();
        ASSERT_EQ(chart->graph(0)->dataCount(), 2);
        ASSERT_EQ(chart->graph(1)->dataCount(), 2);
        EXPECT_GT(std::abs(chart->yAxis->coordToPixel(chart->graph(0)->data()->at(0)->value) -
                           chart->yAxis2->coordToPixel(chart->graph(1)->data()->at(0)->value)),
                  chart->axisRect()->height() / 5.0);
        // "Kolonner" hides a figure's column in both tables and shows it again.
        const int fitK = CycleAnalysisWindow::tableColumn(&CycleFigures::fitK);
        QAction* entry = window->columnMenu()->actions().at(fitK - 1);
        EXPECT_EQ(entry->text(), QStringLiteral("k Yoon–Nelson (1/min)"));
        entry->setChecked(false);
        EXPECT_TRUE(table->isColumnHidden(fitK) && window->spreadTable()->isColumnHidden(fitK));
        entry->setChecked(true);
        EXPECT_FALSE(table->isColumnHidden(fitK));

        // A cycle left out leaves one value: no deviation and no slope.
        table->item(1, 0)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(window->spreadTable()->item(1, stoichiometric)->text().isEmpty());
        EXPECT_TRUE(window->slopeLabel()->text().contains(QStringLiteral("–")));

        // A baseline length past a week is refused with its message, and nothing is kept.
        for (const char* length : {"1e10", "1e308", "10081"}) {
            SCOPED_TRACE(length);
            h.boxes.queue(Answer::ok());
            typeSetting(window, 0, QLatin1String(length));
            EXPECT_EQ(h.boxes.lines().last(),
                      QStringLiteral("Grunnlinje (minutter) kan være høyst 10080 minutter (en uke)."));
            EXPECT_EQ(loadAnalysisSettings(h.session()).baselineMinutes, 10);
        }
        typeSetting(window, 0, QStringLiteral("10"));

        // S0 and the experiment's figures: kept in Bremlo.ini, the figures computed anew.
        typeSetting(window, 1, QStringLiteral("0,1"));
        const double tau = (10.0 / 60) * 2.6 / 0.9;
        EXPECT_EQ(table->item(0, stoichiometric)->text(), h.session().regional().numberText(tau, 4));
        EXPECT_EQ(table->item(1, 0)->checkState(), Qt::Unchecked);
        typeSetting(window, 2, QStringLiteral("50"));
        typeSetting(window, 3, QStringLiteral("0,1"));
        typeSetting(window, 4, QStringLiteral("0,5"));
        EXPECT_EQ(table->item(0, uptake)->text(),
                  h.session().regional().numberText(50 * 0.1 * tau / (22.414 * 0.5), 4));
        EXPECT_TRUE(window->calibrationLabel()->text().isEmpty());
        const AnalysisSettings kept = loadAnalysisSettings(h.session());
        EXPECT_EQ(kept.zero, 0.1);
        ASSERT_TRUE(kept.experiment.has_value());
        EXPECT_EQ(kept.experiment->mass, 0.5);

        // The settings of the figures: cycles of fewer than four lines are noise, the old baseline.
        const int remark = CycleAnalysisWindow::tableColumn(&CycleFigures::remark);
        EXPECT_TRUE(table->item(0, remark)->text().isEmpty());
        typeSetting(window, 9, QStringLiteral("4"));
        EXPECT_EQ(table->item(0, remark)->text(), QStringLiteral("støy"));
        EXPECT_TRUE(table->item(0, capacity)->text().isEmpty());
        // An axis without values keeps one span through every change.
        ASSERT_EQ(chart->graph(0)->dataCount(), 0);
        const QCPRange empty = chart->yAxis->range();
        window->methodBox()->setCurrentIndex(1);
        EXPECT_EQ(chart->yAxis->range(), empty);
        EXPECT_EQ(loadAnalysisSettings(h.session()).baselineMethod, BaselineMethod::Before);
        EXPECT_EQ(loadAnalysisSettings(h.session()).noiseLines, 4);
        typeSetting(window, 9, QStringLiteral("3"));
        // Logged every 10 s: the window says so, and offers the finder a gap of three intervals.
        EXPECT_EQ(window->mergeLabel()->text(),
                  QStringLiteral(
                      "Loggens median prøveintervall er 10 s. Foreslått største opphold i et løp: 30 s."));

        const QString copied = window->copyText();
        EXPECT_TRUE(copied.startsWith(QStringLiteral("Syklus\tStart\tSlutt\t"))) << copied.toStdString();
        EXPECT_TRUE(copied.contains(QStringLiteral("\n1\t03.12.2012 10:10:10\t03.12.2012 10:10:30\t")));
        // Each figure as the table shows it, without the noise digits of the full double.
        const QStringList firstCycle = copied.split(QLatin1Char('\n')).at(1).split(QLatin1Char('\t'));
        ASSERT_EQ(firstCycle.size(), table->columnCount() - 1);
        for (int column = 1; column < table->columnCount(); ++column)
            EXPECT_EQ(firstCycle.at(column - 1).toStdString(), table->item(0, column)->text().toStdString())
                << column;

        // The capacity chart as a figure, its axis titles with their units as text.
        EXPECT_EQ(window->figureButton()->text(), QStringLiteral("Lagre figur…"));
        const QString svg = h.folder.file(QStringLiteral("\\kapasitet.svg"));
        QString error;
        ASSERT_TRUE(window->saveFigure(svg, FigureSize{}, &error)) << error.toStdString();
        const QByteArray figure = h.folder.readFile(QStringLiteral("\\kapasitet.svg"));
        EXPECT_TRUE(figure.contains(">Relativ kapasitet (%)<")) << figure.left(300).toStdString();
        EXPECT_TRUE(figure.contains(">Syklus<"));

        h.boxes.queue({Answer::type(QStringLiteral("vindu")), Answer::ok()});
        window->saveButton()->click();
        EXPECT_TRUE(
            QFileInfo::exists(h.folder.file(QStringLiteral("\\Data_Bearbeidet\\vindu_Sammendrag.xlsx"))));
        checked = true;
    };
    h.boxes.queue(Answer::handle([&](QWidget* shown) {
        QTimer::singleShot(0, shown, [&, shown] {
            auto* window = qobject_cast<CycleAnalysisWindow*>(shown);
            if (window) check(window);
            static_cast<QDialog*>(shown)->accept();
        });
    }));
    h.click(QStringLiteral("Command11"));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(h.boxes.anyUnexpected());
}

// "Delt på kolonne" offers the other columns of the list; the ratio to a steady Ar channel of 2 halves
// the baseline and keeps the stoichiometric time, and it is kept in Bremlo.ini.
TEST(CycleAnalysisWindow, TheRatioColumnIsChosenFromTheColumnList) {
    Form1Harness h;
    std::vector<bremlo::test::Line> lines = twoDips();
    for (auto& line : lines) line.values.push_back(2.0);
    h.insertLinesBeforeStart(lines);
    bremlo::test::writeColumnFile(h.folder, {"CO2", "Ar"});
    ASSERT_TRUE(h.start());
    h.find<QRadioButton>(QStringLiteral("Option1"))->setChecked(true);
    h.boxes.queue({Answer::type(QStringLiteral("0")), Answer::type(QStringLiteral("0,5")), Answer::no()});
    h.click(QStringLiteral("Command7"));

    bool checked = false;
    h.boxes.queue(Answer::handle([&](QWidget* shown) {
        QTimer::singleShot(0, shown, [&, shown] {
            if (auto* window = qobject_cast<CycleAnalysisWindow*>(shown)) {
                QComboBox* ratio = window->ratioBox();
                ASSERT_EQ(ratio->count(), 2);
                EXPECT_EQ(ratio->itemText(0), QStringLiteral("ingen"));
                EXPECT_EQ(ratio->itemText(1), QStringLiteral("Ar [D]"));
                const int baseline = CycleAnalysisWindow::tableColumn(&CycleFigures::baseline);
                const int tau = CycleAnalysisWindow::tableColumn(&CycleFigures::stoichiometricTime);
                const QString before = window->table()->item(0, tau)->text();
                ratio->setCurrentIndex(1);
                EXPECT_EQ(window->table()->item(0, baseline)->text(), QStringLiteral("0,5"));
                EXPECT_EQ(window->table()->item(0, tau)->text(), before);
                EXPECT_EQ(loadAnalysisSettings(h.session()).ratioColumn, QStringLiteral("D"));
                ratio->setCurrentIndex(0);
                EXPECT_EQ(window->table()->item(0, baseline)->text(), QStringLiteral("1"));
                EXPECT_TRUE(loadAnalysisSettings(h.session()).ratioColumn.isEmpty());
                checked = true;
            }
            static_cast<QDialog*>(shown)->accept();
        });
    }));
    h.click(QStringLiteral("Command11"));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(h.boxes.anyUnexpected()) << h.boxes.lines().join('\n').toStdString();
}
