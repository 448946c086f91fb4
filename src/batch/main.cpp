// bremlo-batch: drives the program's commands without a window, for scripted work and for tests.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdlib>
#include <memory>

#include "batch/batch_context.h"
#include "core/c_numeric.h"
#include "core/config.h"
#include "core/instance_lock.h"
#include "core/language.h"
#include "core/program_folder.h"
#include "core/scripted_window.h"
#include "core/textfiles.h"
#include "store/schema.h"
#include "store/session.h"

using namespace bremlo;
using namespace bremlo::batch;

namespace {

// Holds the words before the command. Once parseGlobal has returned, the command is non-empty and
// column and letter are not both set; an empty optional means the option was not given.
struct GlobalOptions {
    QString folder;
    std::optional<QString> column;
    std::optional<QString> letter;
    std::optional<QString> mode;
    QList<QPair<Field, QString>> sets;
    QString command;
    QStringList commandArgs;
};

// Starts at index 1, past the program's name, and stops at the first word that does not begin with
// "--". That word is the command, and what follows it is passed on unread: in "--mode adsorpsjon
// follow --interval 2" the words "--interval 2" are left to follow.
GlobalOptions parseGlobal(const QStringList& args) {
    GlobalOptions options;
    qsizetype i = 1;
    // Moves i on to the value, so that the loop's own ++i then lands on the next option. The value
    // is taken as it stands, even when it begins with "--".
    auto value = [&](const QString& name) {
        if (i + 1 >= args.size())
            throw UsageError(QCoreApplication::translate("Bremlo", "%1 trenger en verdi").arg(name));
        return args.at(++i);
    };
    for (; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--folder"))
            options.folder = value(a);
        else if (a == QLatin1String("--column"))
            options.column = value(a);
        else if (a == QLatin1String("--letter"))
            options.letter = value(a);
        else if (a == QLatin1String("--mode")) {
            options.mode = value(a);
            if (*options.mode != QLatin1String("adsorpsjon") && *options.mode != QLatin1String("desorpsjon"))
                throw UsageError(
                    QCoreApplication::translate("Bremlo", "--mode tar adsorpsjon eller desorpsjon"));
        } else if (a == QLatin1String("--set")) {
            const QString assignment = value(a);
            const qsizetype eq = assignment.indexOf(QLatin1Char('='));
            // The name must be non-empty, and the first = ends it: Text1=a=b gives the text a=b,
            // and Text1= an empty text.
            const auto field = eq > 0 ? fieldFromName(assignment.left(eq)) : std::nullopt;
            if (!field)
                throw UsageError(
                    QCoreApplication::translate("Bremlo", "--set tar TextN=TEKST, N fra 1 til 6"));
            options.sets.append({*field, assignment.mid(eq + 1)});
        } else if (a.startsWith(QLatin1String("--"))) {
            throw UsageError(QCoreApplication::translate("Bremlo", "ukjent valg: %1").arg(a));
        } else {
            options.command = a;
            options.commandArgs = args.mid(i + 1);
            break;
        }
    }
    if (options.column && options.letter)
        throw UsageError(
            QCoreApplication::translate("Bremlo", "--column og --letter kan ikke brukes sammen"));
    if (options.command.isEmpty())
        throw UsageError(QCoreApplication::translate("Bremlo", "mangler kommando"));
    return options;
}

// Selects the first entry matching; false when there is none.
bool selectColumn(ScriptedWindow& window, const GlobalOptions& options) {
    const QStringList entries = window.columnEntries();
    for (int i = 0; i < entries.size(); ++i) {
        const QString& entry = entries.at(i);
        // For an entry without a [, lastIndexOf gives -1 and left(-1) returns the whole entry,
        // which is then compared in full. The letter is read unchecked, so a caller must have made
        // sure that one of the two options is set.
        const bool match = options.column
                               ? entry.left(entry.lastIndexOf(QLatin1Char('['))).trimmed() == *options.column
                               : HentKode(entry) == *options.letter;
        if (match) {
            window.selectColumn(i);
            return true;
        }
    }
    return false;
}

// An error on standard error: its text, then the system's or the engine's own words behind it.
void report(QTextStream& err, const Error& e) {
    err << e.text() << "\n";
    if (!e.original().isEmpty())
        err << QCoreApplication::translate("Bremlo", "Detaljer: ") << e.original() << "\n";
    err.flush();
}

// Whether the command the arguments name draws; false for a call whose words are off, which the
// parse after the application's start reports.
bool commandDraws(int argc, char** argv) {
    // No application object exists yet, so the words come from argv. The language option must be
    // out of the list before parseGlobal, which would refuse it as unknown.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    try {
        takeLanguageOption(arguments);
        const BatchCommand* command = findCommand(parseGlobal(arguments).command);
        return command != nullptr && command->draws;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Charts are drawn offscreen: the tool runs on machines without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication picks its platform plugin while it is constructed, so the variable above has to
    // be set first.
    const std::unique_ptr<QCoreApplication> app = commandDraws(argc, argv)
                                                      ? std::make_unique<QApplication>(argc, argv)
                                                      : std::make_unique<QCoreApplication>(argc, argv);
    // Comes after the application object, because on Unix constructing that object sets the C
    // library's locale from the environment, which can bring in a decimal comma.
    bremlo::useCNumbers();
    QCoreApplication::setApplicationName(QStringLiteral("Bremlo"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    // --language en|nb for this run; otherwise the language kept in the program folder's Bremlo.ini.
    QStringList arguments = QCoreApplication::arguments();
    std::optional<Language> language;
    try {
        language = takeLanguageOption(arguments);
    } catch (const Error& e) {
        err << e.text() << "\n" << usageText();
        return kExitUsage;
    }
    if (!language) {
        // The folder is looked up by hand because parseGlobal has not run yet: its messages are
        // translated, so the language must be installed before it.
        const qsizetype at = arguments.indexOf(QStringLiteral("--folder"));
        language = keptLanguage(at > 0 && at + 1 < arguments.size()
                                    ? arguments.at(at + 1)
                                    : locateProgramFolder(QCoreApplication::applicationDirPath()));
    }
    installLanguage(*language);

    // The size is counted without the language option, so --help and --version also work together
    // with --language. Both answer before the folder is locked.
    if (arguments.size() == 2 &&
        (arguments.at(1) == QLatin1String("--help") || arguments.at(1) == QLatin1String("-h"))) {
        out << helpText();
        return kExitDone;
    }
    if (arguments.size() == 2 && arguments.at(1) == QLatin1String("--version")) {
        out << "bremlo-batch " << kVersionText << "\n";
        return kExitDone;
    }

    GlobalOptions options;
    try {
        options = parseGlobal(arguments);
    } catch (const UsageError& e) {
        err << e.text() << "\n" << usageText();
        return kExitUsage;
    }
    const BatchCommand* command = findCommand(options.command);
    if (command == nullptr) {
        err << QCoreApplication::translate("Bremlo", "ukjent kommando: %1").arg(options.command) << "\n"
            << usageText();
        return kExitUsage;
    }

    const QString folder = options.folder.isEmpty()
                               ? locateProgramFolder(QCoreApplication::applicationDirPath())
                               : options.folder;
    // Taken before the session starts. Being declared ahead of the window and the session, the
    // lock is released after both are destroyed.
    InstanceLock lock(folder);
    if (!lock.acquire()) {
        err << lock.failureText(folder) << "\n";
        return kExitStartUp;
    }

    // Flushed line by line: commands such as follow write to stdout through a QTextStream of their
    // own, and text held back in this one's buffer would come out in the wrong order.
    ScriptedWindow window([&out](const QString& line) {
        out << line << "\n";
        out.flush();
    });
    window.setDetailsSink([&err](const QString& line) {
        err << line << "\n";
        err.flush();
    });
    std::unique_ptr<Session> session;
    try {
        const Config config = startUpConfig(folder);
        session = std::make_unique<Session>(folder, config, Regional(QLocale::system()), window);
        session->startUp();
    } catch (const Error& e) {
        report(err, e);
        return kExitStartUp;
    }
    window.clearTranscript();

    // Column, mode and field texts are put in place after start-up and before the command runs, so
    // the command finds them set. A column that is not found ends the run without saving settings.
    if ((options.column || options.letter) && !selectColumn(window, options)) {
        err << QCoreApplication::translate("Bremlo", "Finner ingen kolonne %1 i kolonnelista.")
                   .arg(options.column ? *options.column : *options.letter)
            << "\n";
        return kExitUsage;
    }
    if (options.mode) window.setAdsorption(*options.mode == QLatin1String("adsorpsjon"));
    for (const auto& [field, text] : options.sets) window.setFieldText(field, text);

    int status = kExitDone;
    // A UsageError ends the run at once, with the usage text and without saving settings. Another
    // Error sets kExitFailed, but the settings are still saved below; if that fails too, both
    // errors are reported.
    try {
        BatchContext context(*session, window, options.commandArgs);
        status = command->run(context);
    } catch (const UsageError& e) {
        err << e.text() << "\n" << usageText();
        return kExitUsage;
    } catch (const Error& e) {
        report(err, e);
        status = kExitFailed;
    }
    try {
        session->saveSettings();
    } catch (const Error& e) {
        report(err, e);
        return kExitFailed;
    }
    return status;
}
