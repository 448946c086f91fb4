#include "app/button_wiring.h"

#include "cycles/chart_window.h"
#include "cycles/cycle_finder.h"
#include "cycles/overview_chart.h"
#include "export/chart_titles.h"
#include "export/combined_export.h"
#include "export/single_cycle_export.h"
#include "store/import_command.h"
#include "store/session.h"

namespace bremlo {

std::vector<ButtonCommand> buttonCommands() {
    return {
        {QStringLiteral("Command2"), Command2Click},
        {QStringLiteral("Command8"), Command8Click},
        {QStringLiteral("Command7"), Command7Click},
        {QStringLiteral("Command4"), Command4Click},
        {QStringLiteral("Command5"), Command5Click},
        {QStringLiteral("Command9"), Command9Click},
        {QStringLiteral("Command3"), Command3Click},
        {QStringLiteral("Command10"),
         [](Session& session) {
             session.Command10Click();
             return Outcome::Done;
         }},
        {QStringLiteral("Command1"),
         [](Session& session) {
             session.Command1Click();
             return Outcome::Done;
         },
         true},
    };
}

ChartOpener overviewChartOpener() {
    return [](const OverviewChart& chart, QWidget* parent) {
        frm_Graph window(chart, parent);
        window.exec();
    };
}

}  // namespace bremlo
