#pragma once

#include <QDialog>
#include <QString>

#include "cycles/overview_chart.h"

class QCheckBox;
class QCustomPlot;
class QFrame;
class QPushButton;

namespace bremlo {

// The chart window "Graf": one series over the whole file, zoomable, with "Exit" closing it.
class frm_Graph : public QDialog {
    Q_OBJECT

  public:
    explicit frm_Graph(const OverviewChart& chart, QWidget* parent = nullptr);

    QCustomPlot* MSChart() const { return plot_; }
    QFrame* Frame1() const { return frame_; }
    QPushButton* Command1() const { return exit_; }
    QPushButton* wholeChartButton() const { return whole_; }
    // Shows each cycle's integration window and baseline; there only when the chart has them.
    QCheckBox* cycleWindowsBox() const { return windows_; }

  private:
    // Twips (1440 to the inch) to pixels of this screen.
    QRect twipsRect(int left, int top, int width, int height) const;

    OverviewChart chart_;
    QFrame* frame_;
    QCustomPlot* plot_;
    QPushButton* exit_;
    QPushButton* whole_;
    QCheckBox* windows_;
};

// The same plot drawn offscreen into a PNG picture, written whole or not at all; false with a text
// for the user when it fails.
bool renderOverviewChartPng(const OverviewChart& chart, const QString& path, QString* error);

}  // namespace bremlo
