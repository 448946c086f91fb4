/*
 * Runs the import of a log chosen by the user, either over the working database or into the
 * separate blank-run database, and words the messages around it. Both paths turn away unsuitable
 * files first, let importLog fill temporary files, and rename these into place only after the read
 * has ended. For the working database the session's connection is closed over the renames and
 * opened again, and the column list and caption are refreshed after success and failure alike. An
 * Error thrown on the way ends here as a message and an Outcome.
 */
#include "store/import_command.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/config.h"
#include "core/program_files.h"
#include "core/textfiles.h"
#include "store/cycle_results.h"
#include "store/followed_log.h"
#include "store/import_files.h"
#include "store/import_log.h"
#include "store/imported_log.h"

namespace bremlo {
namespace {

// A count as the window shows counts, without the blanks of the empty digit places.
QString count(qint64 n) {
    return countText(n).trimmed();
}

// Only exactly 1 takes the singular, so a count of 0 reads «linjer» too.
QString linesWord(qint64 n) {
    return n == 1 ? QCoreApplication::translate("Bremlo", "linje")
                  : QCoreApplication::translate("Bremlo", "linjer");
}

// The failure path: the error in a message, the column list and the caption as the files now are.
Outcome fail(Session& session, const QString& error, bool databaseUnchanged,
             const QString& original = QString()) {
    WindowPort& window = session.window();
    QString text = QCoreApplication::translate("Bremlo", "Importen ble avbrutt: %1").arg(error);
    // The assurance that nothing changed is added only when the caller knows the database was not
    // renamed; importChosenLog passes !replaced for it.
    if (databaseUnchanged)
        text += QCoreApplication::translate("Bremlo", "\nDatabasen og kolonnelista er som før importen.");
    window.showDetailedMessage(text, original, MessageIcon::Information);
    try {
        // The error may have come while replaceWorkingDatabase had the connection closed, so it is
        // opened again before the session refreshes what it shows.
        if (!session.connection().isOpen()) session.connection().open();
        session.HentKolonner();
        session.VisAntallPoster();
    } catch (const Error& e) {
        // A second error gets a message of its own and goes no further: the import has failed
        // either way.
        window.showDetailedMessage(e.text(), e.original(), MessageIcon::Information);
    }
    return Outcome::Failed;
}

// Puts the new files in place, the database first; the connection is closed over the renames and
// opened again on what is then the working database.
void replaceWorkingDatabase(Session& session, const ImportFiles& files, bool columnsWritten, bool& replaced) {
    Connection& connection = session.connection();
    // A rename swaps the name, not a file already open: a connection kept open would go on with
    // the old database.
    connection.close();
    try {
        files.replaceDatabase();
        // Set between the two renames: if the column file's rename then fails, the new database is
        // already in place and the caller must not say that nothing changed.
        replaced = true;
        if (columnsWritten) files.replaceColumns();
    } catch (const Error&) {
        // After a failed first rename both temporaries may still be there, after a failed second
        // one only the column file; removing one that is gone does no harm.
        files.discardTemporaries();
        try {
            connection.open();
        } catch (const Error&) {
            // The failure path tries again and reports what still fails.
        }
        // Passes on the error of the rename; one from the reopening has already ended in the inner
        // handler.
        throw;
    }
    // Outside the try, since both renames are done: an error from opening goes straight to the
    // caller, with replaced already true.
    connection.open();
}

// Names joined as a list: "a", "a og b", "a, b og c".
QString listText(const QStringList& names) {
    QString list;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            list +=
                i + 1 == names.size() ? QCoreApplication::translate("Bremlo", " og ") : QStringLiteral(", ");
        list += QStringLiteral("«%1»").arg(names.at(i));
    }
    return list;
}

}  // namespace

// A missing file is not refused: exists() is false for it and isProgramFolderFile answers false
// when it cannot examine the path, so it is left to the read to fail on it. What is turned away
// here is a folder or another thing that is no regular file, and the program's own files.
QString importRefusalText(const Session& session, const QString& fileName) {
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        return QCoreApplication::translate(
                   "Bremlo", "Fila «%1» er ikke en vanlig fil og kan ikke importeres. Velg en loggfil.")
            .arg(fileName);
    if (isProgramFolderFile(session.folder(), fileName))
        return QCoreApplication::translate(
                   "Bremlo",
                   "Fila «%1» er en av Bremlos egne filer i programmappen og kan ikke importeres. "
                   "Velg en loggfil.")
            .arg(fileName);
    return QString();
}

QString leftOutChannelsText(qint64 channels, const QStringList& leftOut) {
    if (leftOut.isEmpty()) return QString();
    // A message box holds a few names: past them, the rest are counted.
    constexpr qsizetype kNamed = 5;
    // Six names are still listed in full, so the counted rest is at least two and the plural
    // «andre» fits. With seven left out, five are named and the text ends in «2 andre».
    if (leftOut.size() > kNamed + 1) {
        QString named;
        for (qsizetype i = 0; i < kNamed; ++i) named += QStringLiteral("«%1», ").arg(leftOut.at(i));
        // Takes off the comma and blank that the loop put after the last name.
        named.chop(2);
        return QCoreApplication::translate(
                   "Bremlo",
                   "Fila har %1 kanaler, og bare de %2 første ble lagret. Disse %3 ble ikke lagret: %4 og "
                   "%5 andre.")
            .arg(count(channels), count(kMaxValues), count(leftOut.size()), named,
                 count(leftOut.size() - kNamed));
    }
    // All four texts go in with a single arg() call, so a channel name that happens to contain %1
    // is inserted as it stands and not filled in again.
    return QCoreApplication::translate(
               "Bremlo", "Fila har %1 kanaler, og bare de %2 første ble lagret. %3 ble ikke lagret: %4.")
        .arg(count(channels), count(kMaxValues),
             leftOut.size() == 1 ? QCoreApplication::translate("Bremlo", "Denne")
                                 : QCoreApplication::translate("Bremlo", "Disse"),
             listText(leftOut));
}

QString skippedLinesText(const LineTally& skipped) {
    if (skipped.total() == 0) return QString();
    QStringList reasons;
    if (skipped.fieldCount > 0)
        reasons << QCoreApplication::translate(
                       "Bremlo", "%1 med feil antall felt (en datalinje skal ha fra 4 til 13 felt)")
                       .arg(count(skipped.fieldCount));
    if (skipped.dateTime > 0)
        reasons << QCoreApplication::translate("Bremlo", "%1 med dato og tid som ikke kan leses")
                       .arg(count(skipped.dateTime));
    if (skipped.number > 0)
        reasons << QCoreApplication::translate("Bremlo", "%1 med et tall som er for stort")
                       .arg(count(skipped.number));
    if (skipped.exportFields > 0)
        reasons << QCoreApplication::translate("Bremlo",
                                               "%1 uten tid, relativ tid og måling for den første kanalen")
                       .arg(count(skipped.exportFields));
    // Needs at least one reason in the list. The early return covers a total of 0; for any other
    // total one of the four branches above must have matched, so a new kind of skipped line needs
    // a branch of its own here.
    QString list = reasons.first();
    for (qsizetype i = 1; i < reasons.size(); ++i)
        list +=
            (i + 1 == reasons.size() ? QCoreApplication::translate("Bremlo", " og ") : QStringLiteral(", ")) +
            reasons.at(i);
    return QCoreApplication::translate("Bremlo",
                                       "%1 %2 ble ikke lagret: %3. Den første av dem er linje %4 i fila.")
        .arg(count(skipped.total()), linesWord(skipped.total()), list, count(skipped.firstLine));
}

// Cancelling the dialog counts as Declined, a refused file as Failed. The refusal check has to
// come before importChosenLog, which does not make it.
Outcome chooseAndImportLog(Session& session) {
    WindowPort& window = session.window();
    const QString fileName = window.chooseOpenFile(logFileFilter());
    window.processEvents();
    if (fileName.isEmpty()) {
        session.VisAntallPoster();
        return Outcome::Declined;
    }
    const QString refusal = importRefusalText(session, fileName);
    if (!refusal.isEmpty()) {
        window.showMessage(refusal, MessageIcon::Information);
        return Outcome::Failed;
    }
    // Serves only as the out parameter: with following false, importChosenLog shows the closing
    // messages itself.
    ImportSummary summary;
    return importChosenLog(session, fileName, summary, false);
}

Outcome chooseAndImportBlank(Session& session) {
    WindowPort& window = session.window();
    const QString fileName = window.chooseOpenFile(logFileFilter());
    window.processEvents();
    if (fileName.isEmpty()) return Outcome::Declined;
    return importBlankLog(session, fileName);
}

// Goes the way of importChosenLog without the question, and leaves the session's connection open,
// because the renames concern the blank run's files only. The refusal check sits here, so a direct
// call with a file name passes it too.
Outcome importBlankLog(Session& session, const QString& fileName) {
    WindowPort& window = session.window();
    const QString refusal = importRefusalText(session, fileName);
    if (!refusal.isEmpty()) {
        window.showMessage(refusal, MessageIcon::Information);
        return Outcome::Failed;
    }
    const ImportFiles files = ImportFiles::blank(session.folder());
    const QString failed = QCoreApplication::translate(
        "Bremlo", "Blindprøven ble ikke importert: %1\nDen forrige blindprøven er som før.");
    try {
        BusyPointer busy(window, BusyScope::Application);
        const ImportSummary summary = importLog(fileName, files, session.config().password,
                                                [&window](qint64, qint64 done, qint64 total) {
                                                    window.setProgress(done, total);
                                                    window.processEvents();
                                                });
        window.setProgress(0, 0);
        busy.clear();
        // Stricter than the working import: a file without any data lines is turned away as well,
        // and skippedLinesText then adds nothing to the message.
        if (summary.stored == 0) {
            files.discardTemporaries();
            window.showMessage(
                failed.arg(QCoreApplication::translate("Bremlo", "ingen av linjene i fila kunne lagres. ") +
                           skippedLinesText(summary.skipped)),
                MessageIcon::Information);
            return Outcome::Failed;
        }
        // The inner handler only clears away the temporaries; the message comes from the outer
        // one.
        try {
            files.replaceDatabase();
            if (summary.columnsWritten) files.replaceColumns();
        } catch (const Error&) {
            files.discardTemporaries();
            throw;
        }
        // The + 1 steps over the first byte of the constant, so the message shows the name without
        // it. That byte must be a whole character, or the UTF-8 text would start in the middle of
        // one.
        window.showMessage(QCoreApplication::translate("Bremlo", "Blindprøven er importert til %1: %2 %3.")
                               .arg(QString::fromUtf8(kBlankDatabaseFile + 1), count(summary.stored),
                                    linesWord(summary.stored)),
                           MessageIcon::None);
        if (summary.skipped.total() > 0)
            window.showMessage(skippedLinesText(summary.skipped), MessageIcon::Information);
        return Outcome::Done;
    } catch (const Error& e) {
        // The busy pointer was declared inside the try, so it is already gone when this message
        // opens.
        window.setProgress(0, 0);
        window.showDetailedMessage(failed.arg(e.text()), e.original(), MessageIcon::Information);
        return Outcome::Failed;
    }
}

void showImportClosing(Session& session, const ImportSummary& summary) {
    WindowPort& window = session.window();
    // The lines as the read that stored them counted them: the file may be gone by now.
    window.showMessage(
        QCoreApplication::translate("Bremlo", "Antall linjer importert: ") + countText(summary.lines),
        MessageIcon::None);
    if (summary.skipped.total() > 0)
        window.showMessage(skippedLinesText(summary.skipped), MessageIcon::Information);
    // Channels are left out only past the first kMaxValues, so the file's total is the sum: three
    // names left out mean kMaxValues + 3 channels.
    if (!summary.leftOut.isEmpty())
        window.showMessage(leftOutChannelsText(kMaxValues + summary.leftOut.size(), summary.leftOut),
                           MessageIcon::Information);
}

// Expects a file that importRefusalText has let through. The caller's summary stays untouched when
// the user declines or the read throws, since it is assigned only when importLog returns.
Outcome importChosenLog(Session& session, const QString& fileName, ImportSummary& summary, bool following) {
    WindowPort& window = session.window();
    // Declared outside the try, so it is still alive in the handlers, and each must clear it
    // before showing its message.
    BusyPointer busy(window, BusyScope::Application);
    bool replaced = false;
    try {
        // This count serves the question only; the closing message uses the count of the read
        // itself.
        const int lineCount = AntallLinjer(fileName);
        if (!window.askYesNo(QCoreApplication::translate("Bremlo", "Fila ") + fileName +
                             QCoreApplication::translate("Bremlo", " består av ") + countText(lineCount) +
                             QCoreApplication::translate("Bremlo", " linjer. Vil du starte importen?")))
            return Outcome::Declined;
        keepLogFolder(session.folder().path(), fileName);

        const ImportFiles files(session.folder());
        ImportOptions options;
        if (following) {
            options.completeLinesOnly = true;
            const QString path = QFileInfo(fileName).absoluteFilePath();
            // Runs in the transaction of the rows, before its commit, so the position to read on
            // from is stored together with the rows it belongs to. The path is captured by value
            // and absolute, so it does not depend on the current folder.
            options.beforeCommit = [path](Connection& connection, const ImportSummary& read) {
                // An end at offset 0 leaves no read stretch to identify the log by, so no followed
                // log is kept.
                if (read.end.offset == 0) return;
                FollowedLog log = identifyLog(path, read.end.offset);
                log.position = read.end;
                log.handled = read.handled;
                log.skipped = read.skipped;
                keepFollowedLog(connection, log);
            };
        }
        summary = importLog(
            fileName, files, session.config().password,
            [&window](qint64 handled, qint64 done, qint64 total) {
                window.setLineCounter(countText(handled));
                window.setProgress(done, total);
                window.processEvents();
            },
            options);
        window.setProgress(0, 0);
        // Both conditions count: 0 stored and 12 skipped stops here, while 0 stored and 0 skipped,
        // a log without data lines, goes on and replaces the working database with an empty one.
        if (summary.stored == 0 && summary.skipped.total() > 0) {
            // A log of which not one line could be stored is no log to replace the working one with.
            files.discardTemporaries();
            busy.clear();
            return fail(session,
                        QCoreApplication::translate("Bremlo", "ingen av linjene i fila kunne lagres. ") +
                            skippedLinesText(summary.skipped),
                        true);
        }
        // replaced is set by reference, so the handlers below know how far the renames came even
        // when this throws.
        replaceWorkingDatabase(session, files, summary.columnsWritten, replaced);
        rememberImportedLog(session.folder(), fileName);
        QString staleCycles;
        // The new database is already in place, so cycle files that cannot be removed do not make
        // the import a failed one. The text waits until after the closing messages.
        try {
            removeCycleResults(session.folder());
        } catch (const FileError& e) {
            staleCycles = e.text() + QCoreApplication::translate(
                                         "Bremlo",
                                         "\nSyklusene i fila hører til forrige logg: finn antall sykluser på "
                                         "nytt før du lager grafer.");
        }

        busy.clear();
        session.HentKolonner();
        if (!following) showImportClosing(session, summary);
        if (!staleCycles.isEmpty()) window.showMessage(staleCycles, MessageIcon::Information);
        // The caption with the table's count: the table was fresh, so it holds the rows just stored,
        // and walking a large table once more only to count it again would add a second or more.
        window.setCaption(captionText(summary.stored));
        return Outcome::Done;
    } catch (const Error& e) {
        // The pointer may have been cleared already, when the error came from refreshing the
        // columns or from a message, so clear() must bear a second call.
        busy.clear();
        window.setProgress(0, 0);
        return fail(session, e.text(), !replaced, e.original());
    } catch (const std::bad_alloc&) {
        // Lack of memory ends like any other failed import: fail() opens the connection again if
        // it was closed.
        busy.clear();
        window.setProgress(0, 0);
        return fail(session, QCoreApplication::translate("Bremlo", "Maskinen har ikke nok ledig minne."),
                    !replaced);
    }
}

}  // namespace bremlo
