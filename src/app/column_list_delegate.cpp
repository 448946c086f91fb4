/*
 * Lays out the entries of the column list, both in the open list and in the closed box.
 * splitColumnEntry parts heading from letter for all of them. In the open list setEntries first
 * measures the widest heading, and paint and sizeHint then place the letters by that width; the
 * closed box instead shortens the heading to fit beside its letter.
 */
#include "app/column_list_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace bremlo {
namespace {

// Pixels kept free at the left and right edge of an entry.
constexpr int kMargin = 4;

// An option may come without a widget; the application's style then stands in.
QStyle* styleOf(const QStyleOptionViewItem& option) {
    return option.widget != nullptr ? option.widget->style() : QApplication::style();
}

}  // namespace

// Cuts at the last bracket, so a heading may hold brackets itself: "Temp [K]   [C]" gives "Temp
// [K]" and "[C]".
ColumnEntryParts splitColumnEntry(const QString& entry) {
    const qsizetype bracket = entry.lastIndexOf(QLatin1Char('['));
    if (bracket < 0) return {entry.trimmed(), QString()};
    return {entry.left(bracket).trimmed(), entry.mid(bracket).trimmed()};
}

// Call it again when the entries or the font change: paint and sizeHint rely on the stored width,
// and a stale one would cut long headings or leave a gap.
void ColumnListDelegate::setEntries(const QStringList& entries, const QFontMetrics& metrics) {
    headingWidth_ = 0;
    for (const QString& entry : entries)
        headingWidth_ = qMax(headingWidth_, metrics.horizontalAdvance(splitColumnEntry(entry).heading));
}

// Counted from the entry's left edge: the margin, the widest heading and a gap of four blanks.
int ColumnListDelegate::letterOffset(const QFontMetrics& metrics) const {
    return kMargin + headingWidth_ + metrics.horizontalAdvance(QStringLiteral("    "));
}

void ColumnListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const ColumnEntryParts parts = splitColumnEntry(item.text);
    // With the text emptied, the style draws only the background, selection and focus; otherwise
    // the entry's own text would lie under the two parts drawn below.
    item.text.clear();
    styleOf(item)->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    // The view uses the same painter for the other entries, so font and pen are put back
    // afterwards.
    painter->save();
    painter->setFont(item.font);
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect text = item.rect.adjusted(kMargin, 0, -kMargin, 0);
    const int letterX = letterOffset(item.fontMetrics);
    // With a heading column of 100 pixels and blanks of 16, letterOffset is 120: this box runs
    // from 4 to 120, and the letter starts at 120.
    painter->drawText(QRect(text.left(), text.top(), qMax(0, letterX - kMargin), text.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, parts.heading);
    painter->drawText(QRect(item.rect.left() + letterX, text.top(), text.right() - letterX, text.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, parts.letter);
    painter->restore();
}

// The height stays the style's own; the width is replaced, since the base class measures the entry
// with its 20 blanks.
QSize ColumnListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QFontMetrics& metrics = option.fontMetrics;
    const QString letter = splitColumnEntry(index.data(Qt::DisplayRole).toString()).letter;
    size.setWidth(letterOffset(metrics) + metrics.horizontalAdvance(letter) + kMargin);
    return size;
}

QString closedEntryText(const QString& entry, const QFontMetrics& metrics, int width) {
    const ColumnEntryParts parts = splitColumnEntry(entry);
    if (parts.letter.isEmpty()) return metrics.elidedText(parts.heading, Qt::ElideRight, width);
    const QString letter = QLatin1Char(' ') + parts.letter;
    // The letter takes its room first and the heading gets what is left, which is none when the
    // letter alone fills the width.
    const int room = qMax(0, width - metrics.horizontalAdvance(letter));
    return metrics.elidedText(parts.heading, Qt::ElideRight, room) + letter;
}

// The style knows how much the frame and arrow take, so the edit field's rectangle is asked for
// and not the widget's width.
int ColumnListBox::textWidth() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
}

QString ColumnListBox::shownText() const {
    return currentIndex() < 0 ? QString() : closedEntryText(currentText(), fontMetrics(), textWidth());
}

// Repeats the usual drawing of a combo box, frame first and label on top, with only the label's
// text exchanged. currentText() keeps the full entry for code that reads it.
void ColumnListBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace bremlo
