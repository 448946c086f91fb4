#include "app/box_size.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace bremlo {
namespace {

// Room for a title bar's icon and its three buttons.
constexpr int kTitleBarChrome = 160;
constexpr int kLeastCharacters = 36;

}  // namespace

void fitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QFontMetrics metrics(box.font());
    const int width = qMax(metrics.averageCharWidth() * kLeastCharacters,
                           metrics.horizontalAdvance(box.windowTitle()) + kTitleBarChrome);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

void widenField(QInputDialog& dialog, int characters) {
    auto* edit = dialog.findChild<QLineEdit*>();
    if (edit == nullptr) return;
    const QFontMetrics metrics(edit->font());
    // A line edit's own size hint is 17 x-widths plus its frame and margins.
    const int chrome = edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    // The average character width of a font runs below that of written text: an x is nearer to it.
    edit->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('x')) * characters + chrome);
}

}  // namespace bremlo
