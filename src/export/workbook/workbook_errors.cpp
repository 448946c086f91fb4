/*
 * Builds the Norwegian messages of the workbook layer as WorkbookError values, which are returned,
 * so the throw is left to the caller. Each text is looked up through Qt's translation in the
 * context "Bremlo" with the source text as key, and its numbered places are filled after the
 * lookup. Reasons from the system pass through norwegianSystemText, and one that it changed
 * travels beside the message in its first wording.
 */
#include "export/workbook/workbook_errors.h"

#include <QCoreApplication>
#include <QDir>

#include "core/system_text.h"

namespace bremlo::xlsx::errors {
namespace {

QString shown(const QString& path) {
    // Native separators are for display alone: on Windows C:/data/bok.xlsx is shown as
    // C:\data\bok.xlsx, elsewhere the path stays as it is.
    return QDir::toNativeSeparators(path);
}

// The system's reason when the text gives it in other words, else nothing to keep.
QString original(const QString& reason) {
    // An unchanged text already stands in the message, so a second copy would tell nothing new.
    return bremlo::norwegianSystemText(reason) != reason ? reason : QString();
}

}  // namespace

WorkbookError fileMissing(const QString& path) {
    return WorkbookError(
        QCoreApplication::translate("Bremlo", "Finner ikke arbeidsboka «%1».").arg(shown(path)));
}

WorkbookError fileUnreadable(const QString& path, const QString& reason) {
    // Path and reason go in with one arg call, so a percent sign and digit inside the path is not
    // taken for the place of the reason.
    return WorkbookError(QCoreApplication::translate("Bremlo", "Kan ikke lese arbeidsboka «%1»: %2")
                             .arg(shown(path), bremlo::norwegianSystemText(reason)),
                         original(reason));
}

WorkbookError notAPackage(const QString& path) {
    return WorkbookError(
        QCoreApplication::translate(
            "Bremlo", "Filen «%1» er ikke en arbeidsbok: den er ikke en zip-pakke, eller pakken er skadet.")
            .arg(shown(path)));
}

// Integer division cuts the size to whole MiB: 300,000,000 bytes give 286. The limit of 256 is a
// literal in the text and follows no constant.
WorkbookError tooLarge(const QString& path, const QString& part, qint64 bytes) {
    return WorkbookError(
        QCoreApplication::translate(
            "Bremlo", "Arbeidsboka «%1» kan ikke åpnes: delen %2 er for stor (%3 MiB, grensen er 256 MiB).")
            .arg(shown(path), part)
            .arg(bytes / (1024 * 1024)));
}

WorkbookError partMissing(const QString& path, const QString& part) {
    return WorkbookError(
        QCoreApplication::translate("Bremlo", "Arbeidsboka «%1» er skadet: delen %2 mangler.")
            .arg(shown(path), part));
}

WorkbookError partUnreadable(const QString& path, const QString& part) {
    return WorkbookError(
        QCoreApplication::translate("Bremlo", "Arbeidsboka «%1» er skadet: delen %2 kan ikke pakkes ut.")
            .arg(shown(path), part));
}

WorkbookError malformedXml(const QString& path, const QString& part, const QString& detail) {
    return WorkbookError(
        QCoreApplication::translate("Bremlo", "Arbeidsboka «%1» er skadet: delen %2 er ikke gyldig XML (%3).")
            .arg(shown(path), part, detail));
}

// The template ends at its second place, so `what` has to bring its own full stop.
WorkbookError damaged(const QString& path, const QString& what) {
    return WorkbookError(
        QCoreApplication::translate("Bremlo", "Arbeidsboka «%1» er skadet: %2").arg(shown(path), what));
}

WorkbookError sheetMissing(const QString& path, int position) {
    return WorkbookError(QCoreApplication::translate("Bremlo", "Arbeidsboka «%1» har ikke noe ark nummer %2.")
                             .arg(shown(path))
                             .arg(position));
}

// Chained arg calls fill the lowest number left, so the order must follow the sentence: sheet,
// path, chart.
WorkbookError chartMissing(const QString& path, int sheet, int index) {
    return WorkbookError(QCoreApplication::translate(
                             "Bremlo", "Ark nummer %1 i arbeidsboka «%2» har ikke noe diagram nummer %3.")
                             .arg(sheet)
                             .arg(shown(path))
                             .arg(index));
}

// Here the part is %1 and the path %2, so the arguments swap places too.
WorkbookError noCategoryAxis(const QString& path, const QString& part) {
    return WorkbookError(
        QCoreApplication::translate(
            "Bremlo", "Diagrammet %1 i arbeidsboka «%2» har ingen kategoriakse å sette minimum på.")
            .arg(part, shown(path)));
}

WorkbookError cellOutOfRange(int row, int column) {
    return WorkbookError(
        QCoreApplication::translate("Bremlo",
                                    "Cellen i rad %1, kolonne %2 ligger utenfor det et regneark kan romme.")
            .arg(row)
            .arg(column));
}

WorkbookError saveFailed(const QString& path, const QString& reason) {
    return WorkbookError(QCoreApplication::translate("Bremlo", "Kan ikke lagre arbeidsboka «%1»: %2")
                             .arg(shown(path), bremlo::norwegianSystemText(reason)),
                         original(reason));
}

}  // namespace bremlo::xlsx::errors
