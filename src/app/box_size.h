#pragma once

class QInputDialog;
class QMessageBox;

namespace bremlo {

// Widens a message box so that its title shows beside the title bar's buttons and a short text
// does not make it a sliver. Call it just before the box is shown: setting parts of the box may lay
// it out anew.
void fitTitle(QMessageBox& box);

// Widens an input box's field to show about that many characters.
void widenField(QInputDialog& dialog, int characters);

}  // namespace bremlo
