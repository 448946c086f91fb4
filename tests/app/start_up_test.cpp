// Start-up of the window program: what ends it before the window is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSettings>

#include "core/instance_lock.h"
#include "support/form1_harness.h"

using namespace bremlo;
using bremlo::test::Answer;
using bremlo::test::Form1Harness;

namespace {

// Searches all the application's top-level widgets by object name, so it also counts a window that
// was started without the harness.
int visibleMainWindows() {
    int count = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("Form1")) ++count;
    return count;
}

// Starts on the harness folder expecting a failure; returns the one box shown.
bremlo::test::ShownBox failedStart(Form1Harness& h) {
    // The count is compared before and after instead of with zero, because a test may already have
    // another program running, as SecondInstanceOnTheFolderIsRefused does.
    const int windowsBefore = visibleMainWindows();
    // The answer has to be queued before start(), since the box comes up while start() is still
    // running. A box without a queued answer is dismissed and marked as unexpected.
    h.boxes.queue(Answer::ok());
    EXPECT_FALSE(h.start());
    EXPECT_EQ(h.boxes.shown().size(), 1);
    EXPECT_EQ(visibleMainWindows(), windowsBefore);  // the window is never shown
    // value(0) gives a default ShownBox when the list is empty. The checks above do not stop the
    // test, so the caller still gets an object it can examine.
    return h.boxes.shown().value(0);
}

}  // namespace

TEST(StartUp, MissingWorkingDatabaseEndsWithItsText) {
    Form1Harness h;
    ASSERT_TRUE(QFile::remove(h.folder.file(QStringLiteral("\\Data.mdb"))));
    const auto box = failedStart(h);
    EXPECT_TRUE(box.text.contains(QStringLiteral("Data.mdb"))) << box.text.toStdString();
    EXPECT_EQ(box.title, QStringLiteral("Bremlo"));
    EXPECT_FALSE(QFile::exists(h.folder.file(QStringLiteral("\\Data.mdb"))));  // never created
}

TEST(StartUp, WrongPasswordEndsWithTheEnginesText) {
    Form1Harness h;
    {
        // The inner block matters: QSettings writes its pending changes when it is destroyed, so
        // the changed password is in the file before the program starts and reads it.
        QSettings ini(h.folder.file(QStringLiteral("\\Bremlo.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/password"), QStringLiteral("feil-passord"));
    }
    const auto box = failedStart(h);
    EXPECT_FALSE(box.text.isEmpty());
    EXPECT_FALSE(box.text.contains(QStringLiteral("feil-passord")));  // the password is never shown
    EXPECT_FALSE(box.text.contains(QStringLiteral("tekis7QF")));
}

TEST(StartUp, SecondInstanceOnTheFolderIsRefused) {
    Form1Harness h;
    // The first instance is started directly, not through the harness, and stays alive in this
    // variable until the test ends. The harness then makes the second start on the same folder.
    const std::unique_ptr<GuiProgram> running =
        GuiProgram::start(h.folder.path(), QLocale(QStringLiteral("nb_NO")));
    ASSERT_NE(running, nullptr);
    const auto box = failedStart(h);
    EXPECT_EQ(box.text, InstanceLock::busyText(h.folder.path()));
    EXPECT_TRUE(box.text.contains(QStringLiteral("allerede i gang")));
}

TEST(StartUp, FolderHeldByTheBatchToolIsRefused) {
    Form1Harness h;
    // Only the lock is taken here and no window program runs, so the refusal has to come from the
    // lock on the folder and not from an open window.
    InstanceLock batchTool(h.folder.path());
    ASSERT_TRUE(batchTool.acquire());
    EXPECT_EQ(failedStart(h).text, InstanceLock::busyText(h.folder.path()));
}

TEST(StartUp, FolderIsFreeAgainAfterTheProgramEnds) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    // The temporary lock lasts only for this expression. It fails while the program runs, and the
    // same attempt succeeds after stop(), which shows that the program itself was holding the
    // folder.
    EXPECT_FALSE(InstanceLock(h.folder.path()).acquire());
    h.click(QStringLiteral("Command1"));
    h.stop();
    EXPECT_TRUE(InstanceLock(h.folder.path()).acquire());
}

// A database that does not open gets the advice that mends it; the engine's own words are in the
// details.
TEST(StartUp, UnopenableDatabaseGetsTheAdviceThatMendsIt) {
    // Both cases give the same engine text, so only the advice tells them apart. Each case
    // therefore also checks that the advice belonging to the other one is absent.
    struct Case {
        const char* name;
        bool wrongPassword;  // else a damaged working database beside a sound template
        const char* advice;
        const char* notAdvice;
    };
    const Case cases[] = {
        {"wrong password", true, "Sjekk passordet i Bremlo.ini", "kopier Template.mdb"},
        {"damaged database", false, "kopier Template.mdb til Data.mdb", "Sjekk passordet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1Harness h;
        if (c.wrongPassword) {
            QSettings ini(h.folder.file(QStringLiteral("\\Bremlo.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("database/password"), QStringLiteral("feil-passord"));
        } else {
            // The file exists but holds 8192 equal bytes, so this start fails on opening the
            // database, unlike the test above where the file is missing.
            h.folder.writeFile(QStringLiteral("\\Data.mdb"), QByteArray(8192, '\x5a'));
        }
        const auto box = failedStart(h);
        EXPECT_TRUE(box.text.contains(QLatin1String(c.advice))) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(QLatin1String(c.notAdvice))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("fila er ikke en database"))) << box.text.toStdString();
        EXPECT_TRUE(box.details.contains(QStringLiteral("not a database"))) << box.details.toStdString();
        EXPECT_EQ(box.detailsButton, QStringLiteral("Vis detaljer"));
    }
}
