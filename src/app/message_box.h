#pragma once

#include <QMessageBox>
#include <QString>

namespace bremlo {

// A message box with one OK button and, when details are given, a "Vis detaljer" button that shows
// them. Returns when the box is closed.
void showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                    const QString& details = QString());

// Gives Qt's own texts in the program's boxes in Norwegian ("Vis detaljer", "Skjul detaljer");
// installs once per process.
void installNorwegianQtTexts();

}  // namespace bremlo
