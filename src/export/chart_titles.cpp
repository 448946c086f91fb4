#include "export/chart_titles.h"

#include <QCoreApplication>

#include <exception>

#include "core/program_files.h"
#include "core/system_text.h"
#include "core/textfiles.h"
#include "export/workbook/workbook.h"

namespace bremlo {
namespace {

// The path of a template of the program folder, or nullopt once the user is told it is missing.
std::optional<QString> existingTemplate(Session& session, const char* name) {
    const QString path = session.file(QLatin1String(name));
    if (FilFinnes(path)) return path;
    session.window().showMessage(QCoreApplication::translate("Bremlo", "Malfila finnes ikke"));
    return std::nullopt;
}

// Asks for the new title with the current one offered; nullopt when the user cancels.
std::optional<QString> askTitle(WindowPort& window, const QString& currentTitle) {
    return window.inputBox(QCoreApplication::translate("Bremlo", "Angi tittel"),
                           QCoreApplication::translate("Bremlo", "Tittel"), currentTitle);
}

}  // namespace

Outcome retitleCombinedChart(Session& session) {
    WindowPort& window = session.window();
    const std::optional<QString> path =
        existingTemplate(session, window.isAdsorption() ? kAdsorptionTemplate : kDesorptionTemplate);
    if (!path) return Outcome::Refused;
    BusyPointer busy(window, BusyScope::Application);
    try {
        // The workbook closes without saving on every way out but the save at the end.
        xlsx::Workbook workbook = xlsx::Workbook::open(*path);
        xlsx::Chart& chart = workbook.worksheet(2).chart(1);
        const std::optional<QString> title = askTitle(window, chart.title());
        if (!title) return Outcome::Declined;
        chart.setTitle(*title);
        workbook.worksheet(1).setText(1, 3, QStringLiteral("Cycle nr.1"));
        // A failure before the save shows nothing; a save that fails says why the title was not kept.
        try {
            workbook.save();
        } catch (const Error& e) {
            window.showMessage(e.text());
            return Outcome::Failed;
        }
    } catch (const std::exception&) {
        return Outcome::Failed;
    }
    return Outcome::Done;
}

Outcome retitleSingleCycleCharts(Session& session) {
    WindowPort& window = session.window();
    const std::optional<QString> path = existingTemplate(session, kSingleCycleTemplate);
    if (!path) return Outcome::Refused;
    BusyPointer busy(window, BusyScope::Application);
    try {
        xlsx::Workbook workbook = xlsx::Workbook::open(*path);
        xlsx::Worksheet& sheet = workbook.worksheet(2);
        xlsx::Chart& first = sheet.chart(1);
        const std::optional<QString> title = askTitle(window, first.title());
        if (!title) return Outcome::Declined;
        first.setTitle(*title);
        // The second chart takes the title as the first one holds it.
        const QString readBack = first.title();
        sheet.chart(2).setTitle(readBack);
        workbook.worksheet(1).setText(1, 1, QStringLiteral("Time&Date"));
        workbook.save();
    } catch (const std::exception& e) {
        // The workbook is closed unsaved by now; the message comes before the pointer clears.
        window.showDetailedMessage(QStringLiteral("Feil"), failureDetails(e), MessageIcon::None);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

}  // namespace bremlo
