#pragma once

#include <QDialog>
#include <vector>

#include "analysis/cycle_data_file.h"
#include "charts/figure_export.h"
#include "core/window_port.h"

class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace bremlo {

class Session;

// The window "Syklusanalyse": the figures of every cycle in a table with a check box each, a chart
// of Relativ kapasitet (and Gjennombrudd 50 % on a second axis) against the cycle number, the
// settings that compute them, the mean and deviation of each figure over the cycles left in, the
// fitted change of Relativ kapasitet per cycle, and its stability model (the best by AICc or the one
// chosen) drawn with its 95 % band. "Kolonner" chooses the columns the table shows. A settings change is kept
// in "Bremlo.ini" and computes the figures anew from the database; "Bruk metode…" changes them all
// from a method file, and "Lagre…" names that file in the summary until a setting is edited.
class CycleAnalysisWindow : public QDialog {
    Q_OBJECT

  public:
    CycleAnalysisWindow(Session& session, CycleData data, const AnalysisSettings& settings,
                        QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    // The column of a figure in the table and in the spread table (the first holds the check boxes).
    static int tableColumn(FigureField field);
    QTableWidget* spreadTable() const { return spreads_; }
    QLabel* slopeLabel() const { return slope_; }
    // The stability model of Relativ kapasitet: its retention and the cycles left until 80 %.
    QLabel* stabilityLabel() const { return stability_; }
    // "Kolonner" and its menu of a checkable entry per figure; unchecked hides the figure's column.
    QPushButton* columnsButton() const { return columns_; }
    QMenu* columnMenu() const { return columnMenu_; }
    QLabel* calibrationLabel() const { return calibration_; }
    // The runs merged and the log's median sampling interval, when they are worth a word.
    QLabel* mergeLabel() const { return merge_; }
    QCustomPlot* chart() const { return plot_; }
    QLineEdit* settingField(int index) const { return fields_.at(static_cast<std::size_t>(index)); }
    QPushButton* saveButton() const { return save_; }
    QPushButton* copyButton() const { return copy_; }
    // "Lagre metode…" writes the settings as a method file; "Bruk metode…" takes every setting from one.
    QPushButton* saveMethodButton() const { return saveMethod_; }
    QPushButton* useMethodButton() const { return useMethod_; }
    const AnalysisSettings& settings() const { return settings_; }
    // "Lagre figur…": the capacity chart as a figure for a paper.
    QPushButton* figureButton() const { return figure_; }
    const CycleData& data() const { return data_; }
    // The settings fields in order: B, S0, flow, feed, mass, blank, the hold time, the median width,
    // the noise depth and lines, the gas temperature and pressure.
    static constexpr int kFieldCount = 12;
    QComboBox* methodBox() const { return method_; }
    // "Delt på kolonne": "ingen", or a value column of the column list (its letter as the entry's data).
    QComboBox* ratioBox() const { return ratio_; }

    // The table as "Kopier" puts it on the clipboard.
    QString copyText() const;
    // Saves the capacity chart as "Lagre figur…" does, without its dialogs.
    bool saveFigure(const QString& path, const FigureSize& size, QString* error);
    // While a log is followed: computes the figures anew when the cycle data file changed.
    void showGrownCycles();

  private:
    void fillTable();
    void refreshSummary();
    void showSettings();
    void settingsEdited();
    // Keeps `next` in Bremlo.ini and computes the figures anew with it; false (with its message) when
    // that fails, and the settings stay.
    bool apply(const AnalysisSettings& next);
    void useMethod();
    std::vector<bool> included() const;

    Session& session_;
    CycleData data_;
    AnalysisSettings settings_;
    QTableWidget* table_;
    QTableWidget* spreads_;
    QLabel* slope_;
    QLabel* stability_;
    QLabel* calibration_;
    QLabel* merge_;
    QComboBox* method_;
    QComboBox* ratio_;
    QCustomPlot* plot_;
    std::vector<QLineEdit*> fields_;
    QPushButton* save_;
    QPushButton* copy_;
    QPushButton* saveMethod_;
    QPushButton* useMethod_;
    QString methodName_;  // the method file the settings came from; empty once they are edited
    QPushButton* figure_;
    QPushButton* columns_;
    QMenu* columnMenu_;
    bool filling_ = false;
    QByteArray shownFile_;  // the cycle data file as it was when the figures were computed
};

// Button 10: the window over `parent`; the message when there is no data file yet.
Outcome openCycleAnalysis(Session& session, QWidget* parent);
// The same window beside `parent`, which goes on meanwhile; nullptr after the message.
CycleAnalysisWindow* openCycleAnalysisBeside(Session& session, QWidget* parent);

}  // namespace bremlo
