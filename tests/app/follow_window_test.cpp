// "Følg loggen" in the main window: the caption and line counter follow the file while the window
// takes its events, "Stopp" ends it, a closing window stops it too, and a chart opened meanwhile
// draws the new lines.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>

#include "app/cycle_analysis_window.h"
#include "charts/chart_window.h"
#include "log_generator.h"
#include "store/session.h"
#include "support/form1_harness.h"

using namespace bremlo;
using bremlo::test::Answer;
using bremlo::test::Form1Harness;

namespace {

// Ends in CRLF like the data lines. The captions expected below leave it out: a file of this
// heading and one line shows as captionText(1).
const QByteArray kHeading = "\"Tid\",\"ms\",\"H2\",\"CO2\",\r\n";

// Gives one log line whose second is padded to two digits, so 1 becomes 10:15:01. The second must
// stay within 0 to 59, since minute and hour are fixed. Both measured values are the same on every
// line, which lets the chart test expect an unchanged value axis.
QByteArray line(int second) {
    return QStringLiteral("2012/12/03 10:15:%1,0,1.5E-10,3.5,\r\n")
        .arg(second, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

// Returns void because ASSERT_TRUE needs that; a failed open leaves this helper but not the
// calling test. The bytes reach the file at the latest when out is destroyed on return, so the
// running follow can read them afterwards.
void append(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::Append));
    out.write(bytes);
}

// Calls check on a timer inside the running command until it returns true, at most for a minute.
void whenTrue(QObject* context, std::function<bool()> check) {
    auto* timer = new QTimer(context);
    // Lives on the heap because the lambda outlives this call and cannot change a captured copy;
    // it is freed when the polling ends.
    auto* tries = new int(0);
    QObject::connect(timer, &QTimer::timeout, context, [timer, tries, check] {
        // 3000 failed tries at 20 ms make the minute. The check runs first, so a try that succeeds
        // does not count.
        if (check() || ++*tries > 3000) {
            timer->stop();
            // The timer is still emitting its signal here, so its deletion has to wait for the
            // event loop.
            timer->deleteLater();
            delete tries;
        }
    });
    timer->start(20);
}

}  // namespace

TEST(FollowWindow, TheCaptionFollowsTheFileUntilStopp) {
    Form1Harness h;
    h.folder.writeFile(QStringLiteral("\\logg.csv"), kHeading + line(1));
    const QString log = h.folder.file(QStringLiteral("\\logg.csv"));
    ASSERT_TRUE(h.start());
    auto* follow = h.find<QPushButton>(QStringLiteral("Command12"));
    // Queued before the click, because the boxes come up while the click is still running: the
    // file choice, a question, and the closing message with the line count.
    h.boxes.queue({Answer::file(log), Answer::yes(), Answer::ok()});

    // The flags start opposite to what is expected, so a check that never reached its end makes
    // the test fail.
    bool appended = false;
    QString stopText;
    bool othersEnabled = true;
    bool chartEnabled = false;
    QString counter;
    whenTrue(&h.window(), [&] {
        if (!appended) {
            if (h.window().windowTitle() != captionText(1)) return false;
            // The second piece is the nine bytes "2012/12/0" without a line end, a line caught
            // half written. The caption must therefore stop at 2.
            append(log, line(2) + line(3).left(9));
            appended = true;
            return false;
        }
        if (h.window().windowTitle() != captionText(2)) return false;
        // Read before the click below, while the follow still runs; afterwards the button has its
        // old text back.
        stopText = follow->text();
        othersEnabled = h.find<QPushButton>(QStringLiteral("Command7"))->isEnabled();
        chartEnabled = h.find<QPushButton>(QStringLiteral("Command8"))->isEnabled();
        counter = h.find<QLabel>(QStringLiteral("Label4"))->text();
        follow->click();
        return true;
    });
    // Returns once the follow has ended, so the timer has to be set up before it and may use the
    // locals by reference.
    h.click(QStringLiteral("Command12"));

    EXPECT_EQ(stopText, QStringLiteral("&Stopp"));
    EXPECT_TRUE(follow->isEnabled());
    EXPECT_FALSE(othersEnabled);
    EXPECT_TRUE(chartEnabled);
    // One more than the caption: the file then holds three complete lines, the heading and two
    // with data.
    EXPECT_EQ(counter.trimmed(), QStringLiteral("3"));
    EXPECT_EQ(h.window().windowTitle(), captionText(2));
    EXPECT_EQ(follow->text(), QStringLiteral("&Følg loggen"));
    EXPECT_EQ(h.boxes.lines().last(), QStringLiteral("Antall linjer importert: %1").arg(countText(3)));
    EXPECT_FALSE(h.boxes.anyUnexpected());
}

TEST(FollowWindow, ClosingTheWindowStopsTheFollow) {
    Form1Harness h;
    h.folder.writeFile(QStringLiteral("\\logg.csv"), kHeading + line(1));
    ASSERT_TRUE(h.start());
    h.boxes.queue({Answer::file(h.folder.file(QStringLiteral("\\logg.csv"))), Answer::yes(), Answer::ok()});
    QString status;
    whenTrue(&h.window(), [&] {
        // Waits for the first stored line, so that the close falls in the middle of a running
        // follow.
        if (h.window().windowTitle() != captionText(1)) return false;
        h.window().close();
        // Read straight after close(): the window is still there and says that it is waiting for
        // the follow.
        status = h.find<QLabel>(QStringLiteral("LabelStatus"))->text();
        return true;
    });
    h.click(QStringLiteral("Command12"));
    EXPECT_EQ(status, QStringLiteral("Avslutter når følgingen er stoppet…"));
    EXPECT_TRUE(h.finished());
}

// "3.  Graf" opened while the log is followed draws each round's new lines: the whole chart stays
// whole, a zoom away from the end stays as it is, and a zoom at the end moves along with the log.
TEST(FollowWindow, AChartOpenedDuringTheFollowDrawsTheNewLines) {
    Form1Harness h;
    QByteArray lines = kHeading;
    for (int s = 1; s <= 20; ++s) lines += line(s);
    h.folder.writeFile(QStringLiteral("\\logg.csv"), lines);
    const QString log = h.folder.file(QStringLiteral("\\logg.csv"));
    ASSERT_TRUE(h.start());
    // The chart says the first value above one, as it always does.
    h.boxes.queue({Answer::file(log), Answer::yes(), Answer::ok(), Answer::ok()});

    // Both ends are included, so 21 to 30 adds ten lines, all in one write.
    const auto appendSeconds = [&](int from, int to) {
        QByteArray more;
        for (int s = from; s <= to; ++s) more += line(s);
        append(log, more);
    };
    // Minutes after the first line: its lines are a second apart.
    const auto minutes = [](int second) { return (second - 1) / 60.0; };
    // Turns null if the chart is destroyed, which the assertion after the run would show.
    QPointer<frm_Graph> chart;
    QCPRange whole, zoom, atEnd, movedAlong, values, valuesAfter;
    qint64 drawnThrough = 0;
    int step = 0;
    const auto points = [&] { return chart->MSChart()->graph(0)->dataCount(); };
    whenTrue(&h.window(), [&] {
        // Each step waits until the chart holds the lines of the step before, notes the ranges,
        // sets up the next zoom and appends ten more lines.
        switch (step) {
            case 0:
                if (h.window().windowTitle() != captionText(20)) return false;
                // Opening the chart must not block: the follow has to go on for the later steps to
                // see new points.
                h.click(QStringLiteral("Command8"));
                chart = h.window().findChild<frm_Graph*>();
                if (!chart) return true;
                QObject::connect(chart, &frm_Graph::grownLogDrawn,
                                 [&](qint64 count) { drawnThrough = count; });
                appendSeconds(21, 30);
                break;
            case 1:
                if (points() != 30) return false;
                whole = chart->MSChart()->xAxis->range();
                // Seconds 3 to 8 lie well before the last line, at second 30, so new lines must
                // not move this zoom.
                chart->MSChart()->xAxis->setRange(minutes(3), minutes(8));
                appendSeconds(31, 40);
                break;
            case 2:
                if (points() != 40) return false;
                zoom = chart->MSChart()->xAxis->range();
                // Reaches just past the last line, at second 40, so this zoom counts as being at
                // the end. Ten more seconds should carry it from 30–41 to 40–51 with its width
                // kept.
                chart->MSChart()->xAxis->setRange(minutes(30), minutes(41));
                values = chart->MSChart()->yAxis->range();
                appendSeconds(41, 50);
                break;
            case 3:
                if (points() != 50) return false;
                movedAlong = chart->MSChart()->xAxis->range();
                valuesAfter = chart->MSChart()->yAxis->range();
                h.find<QPushButton>(QStringLiteral("Command12"))->click();
                return true;
        }
        ++step;
        return false;
    });
    h.click(QStringLiteral("Command12"));

    ASSERT_TRUE(chart);
    EXPECT_FALSE(chart->isModal());
    // The last step returns before the increment, so a completed run leaves 3.
    EXPECT_EQ(step, 3);
    // Compared as bounds, which leaves the axis free to have a margin around the data.
    EXPECT_LE(whole.lower, minutes(1));
    EXPECT_GE(whole.upper, minutes(30));
    EXPECT_DOUBLE_EQ(zoom.lower, minutes(3));
    EXPECT_DOUBLE_EQ(zoom.upper, minutes(8));
    EXPECT_NEAR(movedAlong.lower, minutes(40), 1e-9);
    EXPECT_NEAR(movedAlong.upper, minutes(51), 1e-9);
    EXPECT_EQ(valuesAfter, values);
    EXPECT_EQ(drawnThrough, 50);
    EXPECT_FALSE(h.boxes.anyUnexpected()) << h.boxes.lines().join(QLatin1Char('\n')).toStdString();
}

// "10. Syklusanalyse" opened while a log searched before is followed: a cycle closed by the new
// lines joins the table.
TEST(FollowWindow, TheAnalysisWindowOpenedDuringTheFollowTakesTheNewCycles) {
    // 6000 lines at 3 seconds make 300 minutes, three periods of 100 minutes.
    tools::LogShape shape;
    shape.lines = 6000;
    shape.stepSeconds = 3;
    shape.periodMinutes = 100;
    shape.dipMinutes = 20;
    shape.noise = 0.002;
    std::FILE* out = std::tmpfile();
    const tools::LogFacts facts = tools::writeLog(shape, out);
    // Writing left the position at the end; without this the read below would find nothing.
    std::rewind(out);
    QFile generated;
    ASSERT_TRUE(generated.open(out, QIODevice::ReadOnly));
    const QList<QByteArray> lines = generated.readAll().split('\n');
    // A QFile opened on an existing handle does not close it by default, so the test does.
    std::fclose(out);
    // Takes from up to but not including to, and puts back the last line end. Two slices that
    // meet, such as (0, first) and (first, third + 300), thus join without a gap or a doubled
    // line.
    const auto upTo = [&](qsizetype from, qsizetype to) {
        return lines.mid(from, to - from).join('\n') + '\n';
    };
    // The heading, two dips and 15 minutes of the third: the first cycle shows, the second waits.
    const qsizetype third = 1 + facts.firstDipLine + 2 * facts.periodLines;
    // The 1 is the heading, and 300 lines at 3 seconds are the 15 minutes.
    const qsizetype first = 1 + facts.firstDipLine + facts.periodLines + 300;
    Form1Harness h;
    h.folder.writeFile(QStringLiteral("\\logg.csv"), upTo(0, first));
    const QString log = h.folder.file(QStringLiteral("\\logg.csv"));
    ASSERT_TRUE(h.start());
    auto* follow = h.find<QPushButton>(QStringLiteral("Command12"));
    h.boxes.queue({Answer::file(log), Answer::yes(), Answer::ok()});
    // The first follow just imports and is stopped once all lines but the heading are counted,
    // because the cycle search below needs stored lines.
    whenTrue(&h.window(), [&] {
        if (h.window().windowTitle() != captionText(first - 1)) return false;
        follow->click();
        return true;
    });
    h.click(QStringLiteral("Command12"));
    h.click(QStringLiteral("Option1"));
    // The level is written with the session's regional settings, in the form a user would type it.
    h.boxes.queue({Answer::type(QStringLiteral("1")),
                   Answer::type(h.session().regional().numberText(facts.level / 10, 7)), Answer::no()});
    h.click(QStringLiteral("Command7"));

    h.boxes.queue({Answer::file(log), Answer::ok()});
    QPointer<CycleAnalysisWindow> analysis;
    int before = -1;
    int after = -1;
    whenTrue(&h.window(), [&] {
        if (!analysis) {
            // The lines are stored already, so the caption has this count from the start. The last
            // box tells that the new follow has got past its file question.
            if (h.window().windowTitle() != captionText(first - 1) ||
                !h.boxes.lines().last().startsWith(QStringLiteral("Fil")))
                return false;
            h.click(QStringLiteral("Command11"));
            analysis = h.window().findChild<CycleAnalysisWindow*>();
            if (!analysis) return true;
            before = analysis->table()->rowCount();
            // Adds exactly one period of lines, ending 15 minutes after the start of the third
            // dip, which closes the second cycle.
            append(log, upTo(first, third + 300));
            return false;
        }
        if (analysis->table()->rowCount() == before) return false;
        after = analysis->table()->rowCount();
        follow->click();
        return true;
    });
    h.click(QStringLiteral("Command12"));
    ASSERT_TRUE(analysis);
    EXPECT_FALSE(analysis->isModal());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 2);
    EXPECT_FALSE(h.boxes.anyUnexpected()) << h.boxes.lines().join(QLatin1Char('\n')).toStdString();
}
