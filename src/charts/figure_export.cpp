/*
 * Draws a plot as a figure of a given size on paper and asks the user for that size. The dialog
 * gathers the measures and a path and hands them to the saving function, which checks them,
 * restyles the plot for the drawing, draws it into memory and then writes the bytes out. PDF, SVG
 * and PNG share one layout at 96 dpi, so the figure has the same proportions in each. The folder
 * of the last save is kept in one static string, which decides where the next save dialog opens.
 */
#include "charts/figure_export.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QImage>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/file_dialogs.h"
#include "core/file_write.h"

namespace bremlo {
namespace {

// The resolution the plot is laid out at for a figure: a point of text is then as large on paper as
// the figure's font size says, whatever the output's own resolution.
constexpr int kLayoutDpi = 96;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kMetresPerInch = 0.0254;

// The plot's fonts and axis titles set for the figure while it lives, put back after.
class FigureStyle {
  public:
    FigureStyle(QCustomPlot& plot, double points, int widthPixels, const QString& xTitle,
                const QString& yTitle)
        : plot_(plot) {
        QFont font = plot.font();
        font.setPointSizeF(points);
        std::vector<QCPAxis*> axes;
        for (QCPAxisRect* rect : plot.axisRects())
            for (QCPAxis* axis : rect->axes()) axes.push_back(axis);
        // A colour bar's axis belongs to the bar and does not come with axisRects(), so the layout
        // is searched for it; without this its labels would keep their old font.
        for (int i = 0; i < plot.plotLayout()->elementCount(); ++i)
            if (auto* scale = qobject_cast<QCPColorScale*>(plot.plotLayout()->elementAt(i)))
                axes.push_back(scale->axis());
        for (QCPAxis* axis : axes) {
            // Saved before anything is changed, the title included. The saved tick count is also
            // the upper limit for the new one: a figure 85 mm wide is 321 pixels, and 321 / 96
            // gives 3 ticks; one of 10 mm is 38 pixels, which gives 0 and is raised to 2.
            axes_.push_back(
                {axis, axis->labelFont(), axis->tickLabelFont(), axis->label(), axis->ticker()->tickCount()});
            axis->setLabelFont(font);
            axis->setTickLabelFont(font);
            // A tick label about every inch across, so that the labels of a narrow figure keep apart.
            if (axis->orientation() == Qt::Horizontal)
                axis->ticker()->setTickCount(std::clamp(widthPixels / kLayoutDpi, 2, axes_.back().ticks));
        }
        if (!xTitle.isEmpty()) plot.xAxis->setLabel(xTitle);
        if (!yTitle.isEmpty()) plot.yAxis->setLabel(yTitle);
        legendFont_ = plot.legend->font();
        plot.legend->setFont(font);
        // Legend icons in proportion to the text, so that a narrow figure has room for its entries.
        legendIcon_ = plot.legend->iconSize();
        const int em = QFontMetrics(font).height();
        plot.legend->setIconSize(2 * em, em);
        for (int i = 0; i < plot.itemCount(); ++i)
            if (auto* text = qobject_cast<QCPItemText*>(plot.item(i))) {
                texts_.push_back({text, text->font()});
                text->setFont(font);
            }
    }
    ~FigureStyle() {
        for (const SavedAxis& a : axes_) {
            a.axis->setLabelFont(a.label);
            a.axis->setTickLabelFont(a.tickFont);
            a.axis->setLabel(a.title);
            a.axis->ticker()->setTickCount(a.ticks);
        }
        plot_.legend->setFont(legendFont_);
        plot_.legend->setIconSize(legendIcon_);
        for (const SavedText& t : texts_) t.item->setFont(t.font);
    }
    FigureStyle(const FigureStyle&) = delete;
    FigureStyle& operator=(const FigureStyle&) = delete;

  private:
    // These are plain pointers into the plot, so its axes and text items must not be removed while
    // the style lives.
    struct SavedAxis {
        QCPAxis* axis;
        QFont label;
        QFont tickFont;
        QString title;
        int ticks;
    };
    struct SavedText {
        QCPItemText* item;
        QFont font;
    };
    QCustomPlot& plot_;
    std::vector<SavedAxis> axes_;
    std::vector<SavedText> texts_;
    QFont legendFont_;
    QSize legendIcon_;
};

// The folder the last figure or picture went to, for the next file dialog.
QString& lastFolder() {
    static QString folder;
    return folder;
}

}  // namespace

// With /data/figs remembered, fig.pdf becomes /data/figs/fig.pdf; with nothing remembered the bare
// name goes back, and askSavePath then opens the home folder.
QString offeredSavePath(const QString& name) {
    return lastFolder().isEmpty() ? name : QDir(lastFolder()).filePath(name);
}

void rememberSavePath(const QString& path) {
    lastFolder() = QFileInfo(path).absolutePath();
}

// Rounds to the nearest pixel instead of cutting off: 60 mm at 96 dpi is 226.77 and gives 227.
int pixelsAt(double mm, int dpi) {
    return static_cast<int>(std::lround(mm / kMillimetresPerInch * dpi));
}

bool saveFigure(QCustomPlot& plot, const QString& path, const FigureSize& size, QString* error,
                const QString& xTitle, const QString& yTitle) {
    const auto fail = [&](const QString& text) {
        if (error != nullptr) *error = text;
        return false;
    };
    // Written as a negated range so that a NaN, for which each comparison is false, is refused
    // too. The checks come before the plot is restyled, so a refusal here leaves it untouched.
    if (!(size.widthMm >= 10 && size.heightMm >= 10 && size.widthMm <= 1000 && size.heightMm <= 1000))
        return fail(
            QCoreApplication::translate("Bremlo", "Figuren må være mellom 10 og 1000 mm bred og høy."));
    if (!(size.fontPoints >= 4 && size.fontPoints <= 72))
        return fail(
            QCoreApplication::translate("Bremlo", "Skriftstørrelsen må være mellom 4 og 72 punkter."));
    if (size.dpi < 50 || size.dpi > 2400)
        return fail(QCoreApplication::translate("Bremlo", "Oppløsningen må være mellom 50 og 2400 dpi."));
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") && suffix != QLatin1String("pdf"))
        return fail(
            QCoreApplication::translate("Bremlo", "Figuren «%1» må ha endelsen .pdf, .svg eller .png.")
                .arg(path));

    const int w = pixelsAt(size.widthMm, kLayoutDpi);
    const int h = pixelsAt(size.heightMm, kLayoutDpi);
    // Must come before the drawing and before the document titles below are read, since it sets
    // the axis titles the figure carries.
    const FigureStyle style(plot, size.fontPoints, w, xTitle, yTitle);
    // The figure is built in memory, and the path is not touched until the drawing has succeeded.
    // `drawn` stays false when the painter cannot begin.
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    QCPPainter painter;
    if (suffix == QLatin1String("pdf")) {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Bremlo"));
        pdf.setTitle(plot.yAxis->label());
        pdf.setResolution(kLayoutDpi);
        // ExactMatch keeps the size as asked; a looser match could turn a size close to a standard
        // page into that page.
        pdf.setPageSize(QPageSize(QSizeF(size.widthMm, size.heightMm), QPageSize::Millimeter, QString(),
                                  QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        if (painter.begin(&pdf)) {
            plot.toPainter(&painter, w, h);
            // Ending the painter writes the rest of the document to the buffer, so it must happen
            // before the writer goes out of scope.
            drawn = painter.end();
        }
    } else if (suffix == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(kLayoutDpi);
        svg.setSize(QSize(w, h));
        svg.setViewBox(QRect(0, 0, w, h));
        svg.setTitle(plot.yAxis->label());
        if (painter.begin(&svg)) {
            plot.toPainter(&painter, w, h);
            drawn = painter.end();
        }
    } else {
        const int pw = pixelsAt(size.widthMm, size.dpi);
        const int ph = pixelsAt(size.heightMm, size.dpi);
        // At four bytes a pixel, 1000 by 1000 mm at 2400 dpi needs about 36 GB, so the allocation
        // can fail within the allowed sizes.
        QImage image(pw, ph, QImage::Format_RGB32);
        if (image.isNull())
            return fail(QCoreApplication::translate("Bremlo",
                                                    "Det er ikke nok minne til en figur av den størrelsen."));
        image.fill(Qt::white);
        // Laid out at the layout resolution and scaled up, lines and text alike.
        image.setDotsPerMeterX(static_cast<int>(std::lround(kLayoutDpi / kMetresPerInch)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(kLayoutDpi / kMetresPerInch)));
        if (painter.begin(&image)) {
            // Makes pens of width 0 one unit wide so that they grow with the scale; otherwise they
            // would stay one output pixel thin.
            painter.setMode(QCPPainter::pmNonCosmetic);
            // An 85 by 60 mm figure at 600 dpi is 2008 by 1417 pixels over a layout of 321 by 227.
            // Rounding makes the factors differ slightly, 6.255 and 6.242, and using both fills
            // the image to its edges.
            painter.scale(static_cast<double>(pw) / w, static_cast<double>(ph) / h);
            plot.toPainter(&painter, w, h);
            painter.end();
            // Changes no pixel, just the resolution stored in the PNG. Set before the drawing, it
            // would enlarge the text twice: once from points to pixels and again by the scale.
            image.setDotsPerMeterX(static_cast<int>(std::lround(size.dpi / kMetresPerInch)));
            image.setDotsPerMeterY(static_cast<int>(std::lround(size.dpi / kMetresPerInch)));
            drawn = image.save(&buffer, "PNG");
        }
    }
    plot.replot();
    if (!drawn) return fail(QCoreApplication::translate("Bremlo", "Kan ikke lagre figuren «%1».").arg(path));
    try {
        writeFileAtomically(path, content);
    } catch (const FileError& e) {
        return fail(e.text());
    }
    return true;
}

void askAndSaveFigure(QWidget* parent, QCustomPlot& plot, const QString& name, const QString& xTitle,
                      const QString& yTitle) {
    QDialog ask(parent);
    ask.setObjectName(QStringLiteral("LagreFigur"));
    ask.setWindowTitle(QCoreApplication::translate("Bremlo", "Lagre figur"));
    auto* width = new QComboBox(&ask);
    width->setObjectName(QCoreApplication::translate("Bremlo", "Bredde"));
    width->addItem(QCoreApplication::translate("Bremlo", "Én spalte (85 mm)"), kOneColumnMm);
    width->addItem(QCoreApplication::translate("Bremlo", "To spalter (180 mm)"), kTwoColumnsMm);
    // The 0 marks a width typed by the user; the handler and the reading of the width below both
    // test for it.
    width->addItem(QCoreApplication::translate("Bremlo", "Annen bredde"), 0.0);
    auto* otherWidth = new QDoubleSpinBox(&ask);
    otherWidth->setObjectName(QStringLiteral("AnnenBredde"));
    auto* height = new QDoubleSpinBox(&ask);
    height->setObjectName(QStringLiteral("Hoyde"));
    // These limits, and those of the font and resolution below, are the ones saveFigure checks, so
    // the dialog's values pass.
    for (QDoubleSpinBox* mm : {otherWidth, height}) {
        mm->setRange(10, 1000);
        mm->setDecimals(0);
        mm->setSuffix(QCoreApplication::translate("Bremlo", " mm"));
    }
    otherWidth->setValue(120);
    otherWidth->setEnabled(false);
    height->setValue(60);
    auto* font = new QDoubleSpinBox(&ask);
    font->setObjectName(QStringLiteral("Skrift"));
    font->setRange(4, 72);
    font->setDecimals(1);
    font->setValue(8);
    font->setSuffix(QCoreApplication::translate("Bremlo", " pt"));
    auto* dpi = new QSpinBox(&ask);
    dpi->setObjectName(QStringLiteral("Opplosning"));
    dpi->setRange(50, 2400);
    dpi->setValue(600);
    dpi->setSuffix(QCoreApplication::translate("Bremlo", " dpi"));
    // A new choice of width also resets the height, replacing one already typed. The exact
    // comparisons work because the list gives back the same numbers that were put in.
    QObject::connect(width, &QComboBox::currentIndexChanged, &ask, [=](int index) {
        otherWidth->setEnabled(width->itemData(index).toDouble() == 0);
        height->setValue(width->itemData(index).toDouble() == kTwoColumnsMm ? 110 : 60);
    });
    auto* form = new QFormLayout(&ask);
    form->addRow(QCoreApplication::translate("Bremlo", "Bredde"), width);
    form->addRow(QString(), otherWidth);
    form->addRow(QCoreApplication::translate("Bremlo", "Høyde"), height);
    form->addRow(QCoreApplication::translate("Bremlo", "Skriftstørrelse"), font);
    form->addRow(QCoreApplication::translate("Bremlo", "Oppløsning (PNG)"), dpi);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("Bremlo", "Avbryt"));
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    if (ask.exec() != QDialog::Accepted) return;

    FigureSize size;
    size.widthMm =
        width->currentData().toDouble() > 0 ? width->currentData().toDouble() : otherWidth->value();
    size.heightMm = height->value();
    size.fontPoints = font->value();
    size.dpi = dpi->value();
    QString filter;
    QString path = askSavePath(
        parent, QCoreApplication::translate("Bremlo", "Lagre figur"), name,
        QCoreApplication::translate("Bremlo", "PDF-dokument (*.pdf);;SVG-bilde (*.svg);;PNG-bilde (*.png)"),
        &filter);
    if (path.isEmpty()) return;
    // A typed ending wins over the chosen filter. Without one, the pattern in the filter's text
    // decides, and PDF is the fallback. A name such as fig.1 counts as having an ending, and
    // saveFigure refuses it.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter.contains(QLatin1String("svg"))   ? QStringLiteral(".svg")
                : filter.contains(QLatin1String("png")) ? QStringLiteral(".png")
                                                        : QStringLiteral(".pdf");
    // Remembered before saving, so the next dialog opens there even when this save fails.
    rememberSavePath(path);
    QString error;
    if (!saveFigure(plot, path, size, &error, xTitle, yTitle))
        QMessageBox::information(parent, QStringLiteral("Bremlo"), error);
}

}  // namespace bremlo
