#include "app/button_wiring.h"

#include "app/session.h"

namespace bremlo {

std::vector<ButtonCommand> buttonCommands() {
    return {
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
    return {};
}

}  // namespace bremlo
