#pragma once

#include <QLocale>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

#include "core/civil_time.h"
#include "core/scripted_window.h"
#include "store/session.h"

namespace bremlo::test {

// A program folder in a temporary directory with the configuration, a real encrypted template
// and a working database copied from it.
class TestFolder {
  public:
    TestFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& content) const;
    QByteArray readFile(const QString& name) const;

  private:
    QTemporaryDir dir_;
};

// A started program on a test folder, driven through a scripted window.
class TestProgram {
  public:
    explicit TestProgram(const QLocale& locale = QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // Starts the session (opens the database, reads the column and settings files).
    void start();

    TestFolder folder;
    ScriptedWindow window;
    std::unique_ptr<Session> session;
    QLocale locale;
};

// One measurement line for tables built directly by tests.
struct Line {
    DateTime time;
    std::vector<std::optional<double>> values;  // C, D, ... in order
    QString text;                               // DatoTid_Tekst; empty: derived from time
};

// Inserts lines into DataLinjer through the session's connection, in order.
void insertLines(Connection& connection, const std::vector<Line>& lines);
// Writes a column file whose entries are the headings with letters C, D, ... in order.
void writeColumnFile(const TestFolder& folder, const QStringList& headings);
// Date-time from its parts, failing the test when invalid.
DateTime at(int year, int month, int day, int hour, int minute, int second);

// Runs Debian's Python on a script with arguments; returns its standard output. Fails the test
// (ADD_FAILURE) with the script's error output when it exits non-zero.
QString runPython(const QString& script, const QStringList& args);

// Runs the batch tool `executable` on a program folder with the regional settings `localeName`
// (such as "nb_NO.UTF-8") on the offscreen platform. Fails the test when it does not finish.
struct BatchRun {
    int status = -1;
    QString out;
    QString err;
};
BatchRun runBatchTool(const QString& executable, const QString& folder, const QStringList& args,
                      const QString& localeName);

// The size on paper of a figure, in millimetres: a PDF's first page as pdfinfo reads it, an SVG's
// width and height attributes. Empty (and the test failed) when the file does not say.
QSizeF pdfPageMillimetres(const QString& pdf);
QSizeF svgMillimetres(const QString& svg);

}  // namespace bremlo::test
