/*
 * Builds the fixtures the tests run on and the helpers that run other programs and measure their
 * figures. A TestFolder has its configuration and databases once constructed; a test may then
 * change files in it before TestProgram::start() opens a session there. The helpers that start a
 * process wait for it with a time limit. A failure reported to GoogleTest here does not stop the
 * caller, which goes on with whatever the helper returns.
 */
#include "support/test_program.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "core/config.h"
#include "core/textfiles.h"
#include "store/database.h"
#include "store/schema.h"

namespace bremlo::test {

// The template is encrypted with the password of this folder's own configuration, because start()
// loads its configuration from the same folder. It must exist before the copy is made.
TestFolder::TestFolder() {
    const Config config = Config::loadOrCreate(dir_.path());
    createTemplateDatabase(file(QStringLiteral("\\Template.mdb")), config.password);
    QFile::copy(file(QStringLiteral("\\Template.mdb")), file(QStringLiteral("\\Data.mdb")));
}

QString TestFolder::file(const QString& name) const {
    return ProgramFolder(dir_.path()).file(name);
}

// ASSERT_TRUE returns from this function only: the test is marked failed, but the caller runs on.
// Earlier content is replaced, and the file is closed when f goes out of scope.
void TestFolder::writeFile(const QString& name, const QByteArray& content) const {
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray TestFolder::readFile(const QString& name) const {
    QFile f(file(name));
    // A missing file and an empty one give the same empty array.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

TestProgram::TestProgram(const QLocale& testLocale) : locale(testLocale) {}

// The configuration is loaded again here, so a change made to its file after construction counts.
void TestProgram::start() {
    session = std::make_unique<Session>(folder.path(), Config::loadOrCreate(folder.path()), Regional(locale),
                                        window);
    session->startUp();
}

void insertLines(Connection& connection, const std::vector<Line>& lines) {
    connection.execute(QStringLiteral("BEGIN"));
    Statement insert(
        connection,
        QStringLiteral("INSERT INTO DataLinjer (DatoTid, DatoTid_Tekst, C, D, E, F, G, H, I, J, K, L) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Line& line : lines) {
        insert.bind(1, line.time.seconds());
        QString text = line.text;
        // The derived text has two spaces between date and time, as in 2024/03/05  07:08:09.
        if (text.isEmpty()) {
            const CivilTime c = line.time.civil();
            text = QString::asprintf("%04d/%02d/%02d  %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                                     c.minute, c.second);
        }
        // The named array keeps the bytes alive until step() has run; a temporary would leave the
        // pointer dangling.
        const QByteArray utf8 = text.toUtf8();
        insert.bindText(2, utf8.constData(), static_cast<int>(utf8.size()));
        // Parameter 3 is column C and parameter 12 is L. Values {1.5, nullopt} give C = 1.5 and
        // NULL in D to L; values after the tenth are ignored. Binding NULL explicitly keeps a
        // value of the previous line out of this one.
        for (int c = 0; c < 10; ++c) {
            const auto index = static_cast<std::size_t>(c);
            if (index < line.values.size() && line.values[index])
                insert.bind(3 + c, *line.values[index]);
            else
                insert.bindNull(3 + c);
        }
        insert.step();
        insert.reset();
    }
    connection.execute(QStringLiteral("COMMIT"));
}

void writeColumnFile(const TestFolder& folder, const QStringList& headings) {
    QByteArray content;
    // The cast to char makes the letter a character instead of a number. Ten headings reach L, the
    // last value column of DataLinjer.
    for (int i = 0; i < headings.size(); ++i)
        content += headings.at(i).toUtf8() + QByteArray(20, ' ') + '[' + char('C' + i) + "]\r\n";
    folder.writeFile(QStringLiteral("\\Kolonner.txt"), content);
}

DateTime at(int year, int month, int day, int hour, int minute, int second) {
    const auto t = DateTime::fromCivil(year, month, day, hour, minute, second);
    EXPECT_TRUE(t.has_value());
    // The default stands in for an invalid date, so the caller never reads an empty optional.
    return t.value_or(DateTime());
}

QString runPython(const QString& script, const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + args);
    // The wait also returns false when Python could not be started. After two minutes the script
    // is given up, and the QProcess destructor kills it.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << "python failed: " << process.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

BatchRun runBatchTool(const QString& executable, const QString& folder, const QStringList& args,
                      const QString& localeName) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A child process takes its locale from the environment, not from the setlocale() call of the
    // test. LC_ALL overrides the other LC_ variables and LANG.
    environment.insert(QStringLiteral("LC_ALL"), localeName);
    environment.insert(QStringLiteral("LANG"), localeName);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(executable, QStringList{QStringLiteral("--folder"), folder} + args);
    BatchRun run;
    if (!process.waitForFinished(300000)) {
        ADD_FAILURE() << "the batch tool did not finish: " << args.join(QLatin1Char(' ')).toStdString();
        // The status is still -1 here. A tool that finishes with a non-zero code is no failure at
        // this point: the test judges the status.
        return run;
    }
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QSizeF pdfPageMillimetres(const QString& pdf) {
    QProcess info;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"),
                       QStringLiteral("C"));  // a decimal point, whatever the desktop's
    info.setProcessEnvironment(environment);
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(20000) || info.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo " << pdf.toStdString() << ": " << info.readAllStandardError().toStdString();
        return {};
    }
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const auto match =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(text);
    if (!match.hasMatch()) {
        ADD_FAILURE() << "no page size in: " << text.toStdString();
        return {};
    }
    // A point is 1/72 inch and an inch 25.4 mm, so 595.276 x 841.89 pts becomes 210 x 297 mm.
    const double mmPerPoint = 25.4 / 72;
    return QSizeF(QLocale::c().toDouble(match.captured(1)) * mmPerPoint,
                  QLocale::c().toDouble(match.captured(2)) * mmPerPoint);
}

QSizeF svgMillimetres(const QString& svg) {
    QFile file(svg);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << svg.toStdString();
        return {};
    }
    // The pattern stays inside the svg start tag, so sizes of inner elements do not match. It
    // needs width before height, both in mm and with a decimal point.
    const QString text = QString::fromUtf8(file.readAll());
    const auto match =
        QRegularExpression(QStringLiteral("<svg[^>]*width=\"([0-9.]+)mm\"[^>]*height=\"([0-9.]+)mm\""))
            .match(text);
    if (!match.hasMatch()) {
        ADD_FAILURE() << "no width and height in millimetres in " << svg.toStdString();
        return {};
    }
    return QSizeF(QLocale::c().toDouble(match.captured(1)), QLocale::c().toDouble(match.captured(2)));
}

}  // namespace bremlo::test
