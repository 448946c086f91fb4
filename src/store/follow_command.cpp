#include "store/follow_command.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/config.h"
#include "core/textfiles.h"
#include "store/followed_log.h"
#include "store/import_command.h"
#include "store/import_log.h"
#include "store/line_count.h"

namespace bremlo {
namespace {

// Follows log from where it stands until the wait says stop or the file changes.
Outcome follow(Session& session, FollowedLog log, ImportSummary summary, const FollowSteps& steps) {
    WindowPort& window = session.window();
    Connection& connection = session.connection();
    window.setLineCounter(countText(log.handled));
    try {
        for (bool first = true;; first = false) {
            // The kept blocks come along in each round, so that the chart and the finder read them.
            const FollowRound round = appendNewLines(connection, log);
            if (round.change != LogChange::None) {
                window.setProgress(0, 0);
                window.showMessage(logChangeText(round.change, log.path), MessageIcon::Information);
                return Outcome::Failed;
            }
            if (first || round.handled > 0) {
                window.setLineCounter(countText(log.handled));
                window.setCaption(captionText(countLines(connection)));
                window.setProgress(log.position.offset, round.size);
            }
            if (first && steps.started) steps.started();
            if (!first && round.stored > 0 && steps.appended) steps.appended();
            if (first || round.stored > 0) window.showFollowedLines();
            if (!window.waitForFileChange(log.path)) break;
        }
        if (steps.ended) steps.ended();
    } catch (const Error& e) {
        window.setProgress(0, 0);
        window.showDetailedMessage(
            QCoreApplication::translate(
                "Bremlo", "Følgingen av loggen ble avbrutt: %1\nLinjene som alt er lagret, er som før.")
                .arg(e.text()),
            e.original(), MessageIcon::Information);
        session.VisAntallPoster();
        return Outcome::Failed;
    }
    window.setProgress(0, 0);
    summary.lines = log.position.lineNumber;
    summary.skipped = log.skipped;
    showImportClosing(session, summary);
    return Outcome::Done;
}

}  // namespace

QString logChangeText(LogChange change, const QString& file) {
    QString what;
    switch (change) {
        case LogChange::None:
            return QString();
        case LogChange::Smaller:
            what =
                QCoreApplication::translate("Bremlo", "Fila «%1» er blitt kortere enn det som alt er lest.")
                    .arg(file);
            break;
        case LogChange::Replaced:
            what =
                QCoreApplication::translate("Bremlo", "Fila «%1» er byttet ut med en annen fil.").arg(file);
            break;
        case LogChange::Deleted:
            what = QCoreApplication::translate("Bremlo", "Fila «%1» finnes ikke lenger.").arg(file);
            break;
    }
    return what +
           QCoreApplication::translate(
               "Bremlo",
               " Følgingen er stoppet, og linjene som alt er lagret, er som før.\n"
               "Vil du lese fila på nytt, importer den med «Følg loggen» eller «1. Velg og importer fil».");
}

Outcome chooseAndFollowLog(Session& session, const FollowSteps& steps) {
    WindowPort& window = session.window();
    const QString chosen = window.chooseOpenFile(logFileFilter());
    window.processEvents();
    if (chosen.isEmpty()) {
        session.VisAntallPoster();
        return Outcome::Declined;
    }
    const QString refusal = importRefusalText(session, chosen);
    if (!refusal.isEmpty()) {
        window.showMessage(refusal, MessageIcon::Information);
        return Outcome::Failed;
    }
    const QString path = QFileInfo(chosen).absoluteFilePath();
    std::optional<FollowedLog> log;
    try {
        log = readFollowedLog(session.connection());
    } catch (const DbError&) {
        // A followed log that cannot be read is followed no further: the file is imported anew.
    }
    ImportSummary summary;
    if (!log || log->path != path || changeOf(*log) != LogChange::None) {
        const Outcome imported = importChosenLog(session, chosen, summary, true);
        if (imported != Outcome::Done) return imported;
        try {
            log = readFollowedLog(session.connection());
        } catch (const Error& e) {
            window.showDetailedMessage(e.text(), e.original(), MessageIcon::Information);
            return Outcome::Failed;
        }
        if (!log) {
            window.showMessage(
                QCoreApplication::translate("Bremlo",
                                            "Fila «%1» har ingen hel linje ennå. Følg loggen igjen når "
                                            "overskriften er skrevet.")
                    .arg(chosen),
                MessageIcon::Information);
            return Outcome::Failed;
        }
    }
    return follow(session, *log, summary, steps);
}

}  // namespace bremlo
