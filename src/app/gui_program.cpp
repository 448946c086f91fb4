/*
 * Brings the window program up on one folder and hands it back ready to show. The configuration is
 * read and the session made only once the lock is held, and the window gets its button commands
 * only after the session has started. A refused lock or an Error ends in a critical message box
 * and nullptr.
 */
#include "app/gui_program.h"

#include "app/button_wiring.h"
#include "app/message_box.h"
#include "core/config.h"
#include "core/error.h"
#include "core/language.h"
#include "store/session.h"

namespace bremlo {
namespace {

void showStartUpFailure(const QString& text, const QString& details = QString()) {
    showMessageBox(nullptr, QMessageBox::Critical, QStringLiteral("Bremlo"), text, details);
}

}  // namespace

GuiProgram::GuiProgram(const QString& programFolder, ChartOpener chartOpener)
    : lock_(programFolder),
      window_(std::make_unique<Form1>(chartOpener ? std::move(chartOpener) : overviewChartOpener())) {}

// Defined here because the header only declares Session, and unique_ptr needs the complete type to
// delete it.
GuiProgram::~GuiProgram() {
    session_.reset();
}

std::unique_ptr<GuiProgram> GuiProgram::start(const QString& programFolder, const QLocale& locale,
                                              ChartOpener chartOpener) {
    installLanguage(installedLanguage());
    std::unique_ptr<GuiProgram> program(new GuiProgram(programFolder, std::move(chartOpener)));
    if (!program->lock_.acquire()) {
        showStartUpFailure(program->lock_.failureText(programFolder));
        return nullptr;
    }
    try {
        const Config config = startUpConfig(programFolder);
        program->session_ =
            std::make_unique<Session>(programFolder, config, Regional(locale), *program->window_);
        program->session_->startUp();
    } catch (const Error& e) {
        // Returning drops program, and with it the session, the window and the lock.
        showStartUpFailure(e.text(), e.original());
        return nullptr;
    }
    program->window_->attach(*program->session_, buttonCommands());
    return program;
}

}  // namespace bremlo
