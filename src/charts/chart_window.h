#pragma once

#include <qcustomplot.h>

#include <QDialog>
#include <QSize>
#include <QString>
#include <utility>

#include "analysis/overview_chart.h"
#include "charts/figure_export.h"
#include "charts/overlay_plot.h"
#include "charts/overview_plot.h"
#include "core/regional.h"

class QCheckBox;
class QComboBox;
class QCPItemTracer;
class QCustomPlot;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QMouseEvent;
class QPushButton;
class QTimer;

namespace bremlo {

// The chart window "Graf": the log's columns over time, zoomable and pannable, with a read-out of
// the point under the pointer and "Exit" closing it. Resizable; it starts at its design size, or
// at the screen's size when that is smaller.
class frm_Graph : public QDialog {
    Q_OBJECT

  public:
    explicit frm_Graph(const OverviewChart& chart, QWidget* parent = nullptr);

    QCustomPlot* MSChart() const { return plot_; }
    QFrame* Frame1() const { return frame_; }
    QPushButton* Command1() const { return exit_; }
    QPushButton* wholeChartButton() const { return whole_; }
    QPushButton* savePictureButton() const { return save_; }
    // "Lagre figur…": a figure for a paper, its size in millimetres and its text in points.
    QPushButton* saveFigureButton() const { return figure_; }
    QListWidget* columnList() const { return columns_; }
    QComboBox* timeAxisBox() const { return axis_; }
    QCheckBox* logarithmicBox() const { return log_; }
    QLabel* readOut() const { return readOut_; }
    QLabel* leftOutNote() const { return leftOut_; }
    // Shows each cycle's integration window and baseline; there only when the chart has them.
    QCheckBox* cycleWindowsBox() const { return windows_; }
    // "Overlegg sykluser": the cycles laid over each other; there only when the chart has cycles
    // with figures. Its settings: where the time counts from, C/C0, and which cycles.
    QCheckBox* overlayBox() const { return overlay_; }
    QComboBox* alignBox() const { return align_; }
    QCheckBox* normalisedBox() const { return normalised_; }
    QComboBox* cycleChoiceBox() const { return choice_; }
    QSpinBox* cycleStepBox() const { return step_; }
    QLineEdit* cycleListEdit() const { return list_; }
    const ChartView& view() const { return view_; }
    const OverlayView& overlayView() const { return overlayView_; }
    bool showsOverlay() const { return overlayShown_; }

    // Marks laid over the chart (time spans, with a level across each when given), kept through
    // every change of axis and column until replaced; an empty list takes them away.
    void setMarks(const QVector<ChartMark>& marks);
    // Saves the chart as it shows now; PNG, SVG or PDF by the name's ending.
    bool savePicture(const QString& path, QSize size, QString* error);
    // Saves the chart as it shows now as a figure for a paper; PDF, SVG or PNG by the name's ending.
    bool saveFigure(const QString& path, const FigureSize& size, QString* error);
    // The read-out for the point nearest to a position on the plot; empty when none is near.
    QString readOutAt(const QPointF& position) const;
    // Reads the lines in view again in the detail of a chart of them alone, when the chart can and
    // the view holds less than the whole log; done at the end of every zoom and pan.
    void showDetailOfView();
    // Draws the lines a followed log has grown by: a view that shows the log's end moves along with
    // it (the whole chart stays whole, a zoom keeps its width), any other keeps the user's zoom.
    void showGrownLog();

  signals:
    // The lines through lineCount of a followed log are in the chart and drawn in its picture.
    void grownLogDrawn(qint64 lineCount);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void redraw(bool keepTimeRange);
    // Empties the read-out and hides the marker of the point under the pointer.
    void clearReadOut();
    void showWhole();
    void overlayChanged();
    void columnToggled(int row);
    void moveReadOut(QMouseEvent* event);
    void pan(QMouseEvent* event);
    void askAndSavePicture();
    // The time axis title of a figure: "Tid (min)" for minutes, the axis' own otherwise.
    QString figureTimeTitle() const;
    // Twips (1440 to the inch) to pixels of this screen.
    QSize twipsSize(int width, int height) const;

    OverviewChart chart_;
    const Regional& regional_;
    ChartView view_;
    OverlayView overlayView_;
    bool overlayShown_ = false;
    QFrame* frame_;
    QCustomPlot* plot_;
    QTimer* detailTimer_ = nullptr;
    QListWidget* columns_;
    QComboBox* axis_;
    QCheckBox* log_;
    QCheckBox* windows_;
    QCheckBox* overlay_;
    QWidget* overlayPanel_;
    QComboBox* align_;
    QCheckBox* normalised_;
    QComboBox* choice_;
    QSpinBox* step_;
    QLineEdit* list_;
    QLabel* leftOut_;
    QLabel* readOut_;
    QPushButton* save_;
    QPushButton* figure_;
    QPushButton* whole_;
    QPushButton* exit_;
    QCPItemTracer* tracer_ = nullptr;
    QWidget* side_ = nullptr;
    bool panning_ = false;
    QPointF panFrom_;
    std::pair<QCPRange, QCPRange> panStart_;  // the time and value ranges when a move began
};

}  // namespace bremlo
