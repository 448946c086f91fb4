#pragma once

#include <vector>

#include "app/form1.h"

namespace bremlo {

// The commands behind the buttons of the main window. Buttons without a row do nothing yet.
std::vector<ButtonCommand> buttonCommands();
// Opens the overview chart window over the main window, modally.
ChartOpener overviewChartOpener();

}  // namespace bremlo
