#pragma once

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

#include "log_generator.h"
#include "support/test_program.h"

namespace bremlo::test {

// Copies the workbook templates of the built program folder into a test folder.
void copyTemplates(const TestFolder& folder);

// Writes a generated log to path; fails the test when it cannot.
tools::LogFacts writeGeneratedLog(const QString& path, const tools::LogShape& shape);
// The same for a log of `lines` lines with `cycles` cycles spread over it (-1: the default spacing).
tools::LogFacts writeGeneratedLog(const QString& path, std::int64_t lines, int cycles = -1);

// How a child batch tool runs: its regional settings, a command in front of it (prlimit, setpriv)
// and extra environment.
struct ChildSetup {
    QString locale = QStringLiteral("nb_NO.UTF-8");
    QStringList prefix;
    QProcessEnvironment extra;
    QString executable;  // empty: the batch tool of this build
    bool withFolder = true;
};

// Runs the batch tool on a program folder (--folder is put first) and waits for it.
BatchRun runBatch(const QString& folder, const QStringList& args, const ChildSetup& setup = {});

// The command that runs a child as the unprivileged user "nobody" when this process is root, an
// empty prefix when it is not root, and nothing when root cannot drop its privileges here.
std::optional<QStringList> unprivilegedPrefix();

// Lets everyone read and enter the temporary folders above path, for a child that runs as nobody.
void openParentsToAll(const QString& path);

// The JSON an openpyxl reader script of the export tests prints for a workbook.
QJsonObject readWorkbookCells(const QString& workbook, int maxRow);
QJsonObject readWorkbookTitles(const QString& workbook);

// Lines and text of one file in the test folder; empty when it is missing.
QStringList fileLines(const TestFolder& folder, const QString& name);

// The rows in DataLinjer, read through a session of the test's own once the children are done.
qint64 storedRows(TestProgram& program);

}  // namespace bremlo::test
