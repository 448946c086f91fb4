/*
 * Shows modal message boxes and keeps Return working in those with details. showMessageBox builds
 * a box with OK, lets setBoxDetails add the details, and then blocks in exec until the box is
 * closed.
 */
#include "app/message_box.h"

#include <QPushButton>

#include "core/language.h"

namespace bremlo {

void showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                    const QString& details) {
    installLanguage(installedLanguage());
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    setBoxDetails(box, details);
    box.exec();
}

void setBoxDetails(QMessageBox& box, const QString& details) {
    if (details.isEmpty()) return;
    box.setDetailedText(details);
    // The details button counts among buttons(), so an OK box with details has two, and OK becomes
    // its default.
    if (box.defaultButton() == nullptr && box.buttons().size() > 1) box.setDefaultButton(QMessageBox::Ok);
    QPushButton* answer = box.defaultButton();
    for (QAbstractButton* b : box.buttons()) {
        if (box.buttonRole(b) != QMessageBox::ActionRole) continue;
        // The details button keeps the focus once clicked; Return still answers the box.
        QObject::connect(b, &QAbstractButton::clicked, &box, [answer] {
            if (answer != nullptr) answer->setFocus(Qt::OtherFocusReason);
        });
    }
}

}  // namespace bremlo
