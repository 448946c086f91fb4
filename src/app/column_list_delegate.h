#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

class QFontMetrics;

namespace bremlo {

// A column-list entry ("heading", 20 blanks, "[C]") in its two parts; letter is empty when the entry
// has no bracket.
struct ColumnEntryParts {
    QString heading;
    QString letter;
};
ColumnEntryParts splitColumnEntry(const QString& entry);

// Draws the entries of the open column list in two columns, the headings at the left and the
// bracketed letters lined up after the longest heading, whatever the font.
class ColumnListDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Measures the heading column for these entries.
    void setEntries(const QStringList& entries, const QFontMetrics& metrics);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    int letterOffset(const QFontMetrics& metrics) const;

    int headingWidth_ = 0;
};

// The text a closed column list shows for an entry in `width` pixels: the heading, shortened with
// "…" when it must be, then its bracketed letter ("Carbondioxide [I]"), which always shows.
QString closedEntryText(const QString& entry, const QFontMetrics& metrics, int width);

// The column list "Combo1": closed, it shows the chosen entry by closedEntryText instead of the
// entry's own text, whose letter lies 20 blanks after the heading and out of sight.
class ColumnListBox : public QComboBox {
  public:
    using QComboBox::QComboBox;

    // What the closed list shows now.
    QString shownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int textWidth() const;
};

}  // namespace bremlo
