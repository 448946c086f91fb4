#pragma once

#include <QString>

class QCustomPlot;
class QWidget;

namespace bremlo {

// The width of a figure of one column and of two columns of a journal page, in millimetres.
inline constexpr double kOneColumnMm = 85;
inline constexpr double kTwoColumnsMm = 180;

// A figure for a paper: its size on the page, the size of its text, and a PNG's resolution.
struct FigureSize {
    double widthMm = kOneColumnMm;
    double heightMm = 60;
    double fontPoints = 8;
    int dpi = 600;
};

// The pixels of a length in millimetres at `dpi`: 85 mm at 600 dpi is 2 008.
int pixelsAt(double mm, int dpi);

// Saves the plot as a figure by the name's ending: PDF or SVG at its size in millimetres with the
// text as text (the PDF's fonts embedded), PNG at its size in pixels at the resolution, every text
// at the font size in points; no window around it. The axis titles given replace the plot's own for
// the figure (empty: kept). False with a text for the user when it cannot.
bool saveFigure(QCustomPlot& plot, const QString& path, const FigureSize& size, QString* error,
                const QString& xTitle = QString(), const QString& yTitle = QString());

// The file name offered by a save dialog: in the folder of the last figure or picture saved.
QString offeredSavePath(const QString& name);
void rememberSavePath(const QString& path);

// "Lagre figur…": asks the figure's size, its font size and its file, and saves it; a failure in a
// message box. `name` is the file name offered.
void askAndSaveFigure(QWidget* parent, QCustomPlot& plot, const QString& name,
                      const QString& xTitle = QString(), const QString& yTitle = QString());

}  // namespace bremlo
