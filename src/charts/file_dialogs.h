#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace bremlo {

// Sizes the columns of the dialog's detail view to their texts ("155,3 MiB" and the date are never
// cut short); the name column takes the width that is left.
void sizeFileDialogColumns(QFileDialog& dialog);

// The save dialog of the chart windows: Qt's own dialog in the program's language, opened on the
// folder of the last figure or picture saved (the home folder before any), offering `name` in it.
// `filters` is Qt's ";;"-separated list; `chosenFilter` gets the filter chosen. Empty when cancelled.
QString askSavePath(QWidget* parent, const QString& title, const QString& name, const QString& filters,
                    QString* chosenFilter);

}  // namespace bremlo
