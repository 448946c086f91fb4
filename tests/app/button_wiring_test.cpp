// The buttons pressed through the real wiring: the harness answers the boxes they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include "app/button_wiring.h"
#include "support/form1_harness.h"

using namespace bremlo;
using bremlo::test::Answer;
using bremlo::test::Form1Harness;
using bremlo::test::ShownBox;

// Checks the wiring table against a started window: a button listed twice fails, and so does a
// name that no push button in the window carries.
TEST(ButtonWiring, EveryCommandButtonHasAtMostOneRow) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    QStringList seen;
    for (const ButtonCommand& command : buttonCommands()) {
        EXPECT_FALSE(seen.contains(command.button)) << command.button.toStdString();
        seen.append(command.button);
        EXPECT_NE(h.find<QPushButton>(command.button), nullptr) << command.button.toStdString();
        // Command1 has to be the one row that ends the program.
        EXPECT_EQ(command.endsProgram, command.button == QLatin1String("Command1"));
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("Command1")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Command10")));
}

// Without a column file the column list stays empty, so the command stops at its refusal and opens
// no chart.
TEST(ButtonWiring, GraphWithoutImportSaysSo) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    h.boxes.queue(Answer::ok());
    h.click(QStringLiteral("Command8"));
    EXPECT_EQ(h.boxes.lines(), QStringList{QStringLiteral("Ingen data importert")});
    EXPECT_FALSE(h.boxes.anyUnexpected());
}

TEST(ButtonWiring, GraphOpensTheChartWindowOverTheMainWindow) {
    Form1Harness h;
    std::vector<bremlo::test::Line> lines;
    // Fifty lines one minute apart, whose values climb from 0.00 to 0.09 and start again at every
    // tenth line.
    for (int i = 0; i < 50; ++i)
        lines.push_back({bremlo::test::at(2013, 1, 6, 10, 0, 0).addMinutes(i), {0.01 * (i % 10)}, {}});
    h.insertLinesBeforeStart(lines);
    bremlo::test::writeColumnFile(h.folder, {"CO2"});
    ASSERT_TRUE(h.start());

    QWidget* chartParent = nullptr;
    bool buttonsBlocked = false;
    // The handler runs while the chart is open, the only moment when the main window's buttons can
    // be seen blocked. Rejecting the dialog lets the click below return.
    h.boxes.queue(Answer::handle([&](QWidget* chart) {
        chartParent = chart->parentWidget();
        buttonsBlocked = !h.find<QPushButton>("Command7")->isEnabled();
        static_cast<QDialog*>(chart)->reject();
    }));
    h.click(QStringLiteral("Command8"));
    ASSERT_EQ(h.boxes.shown().size(), 1);
    EXPECT_EQ(h.boxes.shown().at(0).text, QStringLiteral("bremlo::frm_Graph"));
    EXPECT_EQ(chartParent, &h.window());
    EXPECT_TRUE(buttonsBlocked);
    EXPECT_TRUE(h.find<QPushButton>("Command7")->isEnabled());
    EXPECT_EQ(h.window().cursor().shape(), Qt::ArrowCursor);
    // A wait cursor that was set but not restored would still be found here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
