#include "app/button_wiring.h"

#include "analysis/cycle_count.h"
#include "analysis/live_cycles.h"
#include "analysis/overview_chart.h"
#include "app/cycle_analysis_window.h"
#include "charts/chart_window.h"
#include "export/chart_titles.h"
#include "export/combined_export.h"
#include "export/single_cycle_export.h"
#include "store/import_command.h"
#include "store/session.h"

namespace bremlo {
namespace {

Outcome showAbout(Session& session) {
    session.showAbout();
    return Outcome::Done;
}

// The window opens over the main window, which is the session's window port.
Outcome showCycleAnalysis(Session& session) {
    return openCycleAnalysis(session, dynamic_cast<QWidget*>(&session.window()));
}

Outcome followLog(Session& session) {
    return followLogWithCycles(session);
}

Outcome saveSettings(Session& session) {
    session.saveSettings();
    return Outcome::Done;
}

}  // namespace

std::vector<ButtonCommand> buttonCommands() {
    // clang-format off
    // The one table from a button of the main window to its command: the button's control name,
    // the entry point it starts, and the button's text.
    return {
        {QStringLiteral("Command2"),  chooseAndImportLog},          // "1.  &Velg og importer fil"
        {QStringLiteral("Command12"), followLog},                   // "&Følg loggen" ("&Stopp" while it runs)
        {QStringLiteral("Command8"),  openOverviewChart},           // "3.  Graf (viser hele fila)"
        {QStringLiteral("Command7"),  countCycles},                 // "4.  Finn antall sykluser"
        {QStringLiteral("Command4"),  retitleCombinedChart},        // "6.  Rediger samlegraf"
        {QStringLiteral("Command5"),  exportCombinedWorkbook},      // "7.  Lag samlegraf"
        {QStringLiteral("Command9"),  retitleSingleCycleCharts},    // "8.  Rediger enkeltgraf"
        {QStringLiteral("Command3"),  exportSingleCycleWorkbooks},  // "9.  Lag enkeltgraf"
        {QStringLiteral("Command11"), showCycleAnalysis},           // "10. Syklusanalyse"
        {QStringLiteral("Command10"), showAbout},                   // "Om programmet"
        {QStringLiteral("Command1"),  saveSettings, true},          // "&Exit": saves, then ends
    };
    // clang-format on
}

ChartOpener overviewChartOpener() {
    return [](const OverviewChart& chart, QWidget* parent) {
        frm_Graph window(chart, parent);
        window.exec();
    };
}

}  // namespace bremlo
