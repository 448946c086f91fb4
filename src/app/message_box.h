#pragma once

#include <QMessageBox>
#include <QString>

namespace bremlo {

// A message box with one OK button and, when details are given, a "Vis detaljer" button that shows
// them. Returns when the box is closed.
void showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                    const QString& details = QString());

// Gives the box its details under "Vis detaljer", when there are any; after that button is used,
// Return still answers the box with its default button.
void setBoxDetails(QMessageBox& box, const QString& details);

}  // namespace bremlo
