// bremlo: the window program. Starts up on its program folder and shows the main window.
#include <QApplication>
#include <QTextStream>

#include "app/gui_program.h"
#include "core/c_numeric.h"
#include "core/error.h"
#include "core/language.h"
#include "core/program_folder.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bremlo::useCNumbers();
    QCoreApplication::setApplicationName(QStringLiteral("Bremlo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("bremlo"));

    const QString folder = bremlo::locateProgramFolder(QCoreApplication::applicationDirPath());
    // --language en|nb for this start; otherwise the language kept in Bremlo.ini.
    QStringList arguments = QCoreApplication::arguments();
    std::optional<bremlo::Language> language;
    try {
        language = bremlo::takeLanguageOption(arguments);
    } catch (const bremlo::Error& e) {
        QTextStream(stderr) << e.text() << "\n";
        return 2;
    }
    bremlo::installLanguage(language.value_or(bremlo::keptLanguage(folder)));

    std::unique_ptr<bremlo::GuiProgram> program = bremlo::GuiProgram::start(folder);
    if (!program) return 1;

    bremlo::Form1& window = program->window();
    QObject::connect(&window, &bremlo::Form1::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    window.centreOnScreen();
    return app.exec();
}
