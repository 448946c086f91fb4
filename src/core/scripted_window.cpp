/*
 * Plays the part of the program's window with answers set in advance and keeps a record of what
 * was shown. Messages, questions and input boxes all end in record, which stores the line and
 * passes it to the sink. Field texts, columns and the busy state are plain values that can be read
 * back. waitForFileChange is the one call that blocks, and it carries its view of the watched file
 * from one call to the next.
 */
#include "core/scripted_window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QThread>

namespace bremlo {

// Out of line: inlined into its callers, GCC 12 at -O3 takes an empty optional for uninitialised.
void ScriptedWindow::setInputAnswer(const QString& title, std::optional<QString> answer) {
    inputAnswers_.insert(title, std::move(answer));
}

ScriptedWindow::ScriptedWindow(Sink sink) : sink_(std::move(sink)) {
    for (int i = 0; i < 6; ++i)
        fields_[static_cast<std::size_t>(i)] = defaultFieldText(static_cast<Field>(i));
}

void ScriptedWindow::record(const QString& line, const QString& title, MessageIcon icon) {
    transcript_.append(line);
    titles_.append(title.isEmpty() ? QStringLiteral("Bremlo") : title);
    icons_.append(icon);
    // The sink runs last, so one that looks at this window already finds the new line, title and
    // icon.
    if (sink_) sink_(line);
}

void ScriptedWindow::showMessage(const QString& text, MessageIcon icon, const QString& title) {
    ++messages_;
    record(text, title, icon);
}

void ScriptedWindow::showDetailedMessage(const QString& text, const QString& details, MessageIcon icon,
                                         const QString& title) {
    // Going through showMessage counts the box once and records its text before any details reach
    // their sink.
    showMessage(text, icon, title);
    if (details.isEmpty()) return;
    details_.append(details);
    if (detailsSink_) {
        for (const QString& line : details.split(QLatin1Char('\n')))
            detailsSink_(QCoreApplication::translate("Bremlo", "Detaljer: ") + line);
    }
}

bool ScriptedWindow::askYesNo(const QString& text, const QString& title) {
    record(QStringLiteral("? ") + text +
               (questionAnswer_ ? QCoreApplication::translate("Bremlo", " -> Ja")
                                : QCoreApplication::translate("Bremlo", " -> Nei")),
           title, MessageIcon::Question);
    return questionAnswer_;
}

std::optional<QString> ScriptedWindow::inputBox(const QString& prompt, const QString& title,
                                                const QString& defaultAnswer) {
    // Two cases must stay apart: a title with no entry takes the default, while an entry holding
    // nullopt means Cancel.
    const auto found = inputAnswers_.constFind(title);
    const std::optional<QString> answer =
        found != inputAnswers_.constEnd() ? *found : std::optional<QString>(defaultAnswer);
    record(QStringLiteral("? %1: %2 [%3] -> %4")
               .arg(title, prompt, defaultAnswer,
                    answer ? *answer : QCoreApplication::translate("Bremlo", "(Avbryt)")),
           title, MessageIcon::None);
    return answer;
}

QString ScriptedWindow::chooseOpenFile(const QString& filter) {
    fileFilters_.append(filter);
    return openFile_;
}

void ScriptedWindow::setBusy(bool busy, BusyScope) {
    // Calls nest, so the window stays busy until the outermost one ends. The floor at zero keeps a
    // surplus false from cancelling the next true.
    busyDepth_ += busy ? 1 : -1;
    if (busyDepth_ < 0) busyDepth_ = 0;
}

void ScriptedWindow::setColumnEntries(const QStringList& entries, int selected) {
    columns_ = entries;
    selected_ = selected;
}

void ScriptedWindow::showOverviewChart(const OverviewChart& chart) {
    if (chartHandler_) chartHandler_(chart);
}

bool ScriptedWindow::waitForFileChange(const QString& file) {
    if (fileWaitHandler_) return fileWaitHandler_(file);
    // A missing file has an empty state, so its appearing or vanishing counts as a change too.
    const auto state = [&file] {
        const QFileInfo info(file);
        return info.exists()
                   ? QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch())
                   : QString();
    };
    // The starting state is taken only when the file name changes. Later waits compare with the
    // kept state, so a change made between two calls is still noticed.
    if (watchedFile_ != file) {
        watchedFile_ = file;
        watchedState_ = state();
        idleSince_ = QDateTime::currentMSecsSinceEpoch();
    }
    QThread::msleep(static_cast<unsigned long>(qMax(0, followInterval_)));
    const QString now = state();
    const qint64 time = QDateTime::currentMSecsSinceEpoch();
    if (now != watchedState_) {
        watchedState_ = now;
        idleSince_ = time;
        return true;
    }
    // With an interval of 1000 and an idle time of 3000, an untouched file gives true after the
    // first two waits and false after the third.
    return !followIdle_ || time - idleSince_ < *followIdle_;
}

}  // namespace bremlo
