/*
 * Shows Qt's save dialog and gives back the one path chosen. Before it opens, its start folder and
 * offered name are worked out from the last save, and the window is enlarged so that the columns
 * can be read.
 */
#include "charts/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include "charts/figure_export.h"

namespace bremlo {

void sizeFileDialogColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    // The last section's own stretching is turned off first, as it would compete with the name
    // column for the spare width.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Room for a long file name beside the other columns.
    const int em = dialog.fontMetrics().horizontalAdvance(QLatin1Char('M'));
    dialog.resize(qMax(dialog.width(), 60 * em), qMax(dialog.height(), 28 * em));
}

QString askSavePath(QWidget* parent, const QString& title, const QString& name, const QString& filters,
                    QString* chosenFilter) {
    QFileDialog dialog(parent, title);
    // The column sizing below looks for a widget inside the dialog, which a native dialog does not
    // offer.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters.split(QStringLiteral(";;")));
    const QString offered = offeredSavePath(name);
    dialog.setDirectory(QFileInfo(offered).isAbsolute() ? QFileInfo(offered).absolutePath()
                                                        : QDir::homePath());
    dialog.selectFile(QFileInfo(offered).fileName());
    sizeFileDialogColumns(dialog);
    if (dialog.exec() != QDialog::Accepted) return QString();
    if (chosenFilter != nullptr) *chosenFilter = dialog.selectedNameFilter();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace bremlo
