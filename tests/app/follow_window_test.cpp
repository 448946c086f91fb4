// "Følg loggen" in the main window: the caption and line counter follow the file while the window
// takes its events, "Stopp" ends it, and a closing window stops it too.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "store/session.h"
#include "support/form1_harness.h"

using namespace bremlo;
using bremlo::test::Answer;
using bremlo::test::Form1Harness;

namespace {

const QByteArray kHeading = "\"Tid\",\"ms\",\"H2\",\"CO2\",\r\n";

QByteArray line(int second) {
    return QStringLiteral("2012/12/03 10:15:%1,0,1.5E-10,3.5,\r\n")
        .arg(second, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

void append(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::Append));
    out.write(bytes);
}

// Calls check on a timer inside the running command until it returns true, at most for a minute.
void whenTrue(QObject* context, std::function<bool()> check) {
    auto* timer = new QTimer(context);
    auto* tries = new int(0);
    QObject::connect(timer, &QTimer::timeout, context, [timer, tries, check] {
        if (check() || ++*tries > 3000) {
            timer->stop();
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
    h.boxes.queue({Answer::file(log), Answer::yes(), Answer::ok()});

    bool appended = false;
    QString stopText;
    bool othersEnabled = true;
    QString counter;
    whenTrue(&h.window(), [&] {
        if (!appended) {
            if (h.window().windowTitle() != captionText(1)) return false;
            append(log, line(2) + line(3).left(9));
            appended = true;
            return false;
        }
        if (h.window().windowTitle() != captionText(2)) return false;
        stopText = follow->text();
        othersEnabled = h.find<QPushButton>(QStringLiteral("Command8"))->isEnabled();
        counter = h.find<QLabel>(QStringLiteral("Label4"))->text();
        follow->click();
        return true;
    });
    h.click(QStringLiteral("Command12"));

    EXPECT_EQ(stopText, QStringLiteral("&Stopp"));
    EXPECT_TRUE(follow->isEnabled());
    EXPECT_FALSE(othersEnabled);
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
        if (h.window().windowTitle() != captionText(1)) return false;
        h.window().close();
        status = h.find<QLabel>(QStringLiteral("LabelStatus"))->text();
        return true;
    });
    h.click(QStringLiteral("Command12"));
    EXPECT_EQ(status, QStringLiteral("Avslutter når følgingen er stoppet…"));
    EXPECT_TRUE(h.finished());
}
