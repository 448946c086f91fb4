/*
 * Holds the table of batch commands and the texts built from it. A row ties a command's name to
 * its usage line and its function, and graph and figure also set the draws flag. findCommand looks
 * a name up in the table, and usageText prints one line per row, so a new row is enough to make a
 * command both callable and listed. helpText wraps that usage in a longer text written by hand.
 * The status command is small enough to live here as well.
 */
#include <QCoreApplication>
#include <QTextStream>

#include "batch/batch_context.h"
#include "batch/command_list.h"

namespace bremlo::batch {
namespace {

// Prints the window's state as plain lines: the caption, the column list, the mode, and then the
// setup fields as name=text. It only reads from the window, so it is a way to see what another
// command would start from.
int runStatus(BatchContext& context) {
    // Status has no options of its own, so a leftover word throws here, before anything has been
    // printed.
    context.finish();
    ScriptedWindow& window = context.window();
    QString out;
    QTextStream stream(&out);
    stream << window.caption() << '\n';
    const QStringList entries = window.columnEntries();
    // The selected entry is marked with "*" and the others with a blank, which keeps the entries
    // aligned. When selectedColumn() matches no index in the list, no line gets the star.
    for (int i = 0; i < entries.size(); ++i)
        stream << (i == window.selectedColumn() ? "*" : " ") << entries.at(i) << '\n';
    stream << (window.isAdsorption() ? "adsorpsjon" : "desorpsjon") << '\n';
    // The fields are reached by casting 0 to 5 to Field, so this loop depends on that enum's
    // numbering. A field added or renumbered there needs the bound checked here.
    for (int i = 0; i < 6; ++i) {
        const auto field = static_cast<Field>(i);
        stream << fieldName(field) << '=' << window.fieldText(field) << '\n';
    }
    stream.flush();
    // The text is collected in out first and printed in one go; the temporary stream writes its
    // buffer to stdout when it is destroyed at the end of this statement.
    QTextStream(stdout) << out;
    return kExitDone;
}

// One row per command; each subsystem adds its own.
const BatchCommand kCommands[] = {
    {"status", QT_TRANSLATE_NOOP("Bremlo", "status"), runStatus},
    {"import", QT_TRANSLATE_NOOP("Bremlo", "import FIL [--no]"), runImport},
    {"blank-import", QT_TRANSLATE_NOOP("Bremlo", "blank-import FIL"), runBlankImport},
    {"follow", QT_TRANSLATE_NOOP("Bremlo", "follow FIL [--interval S] [--until-idle S] [--no]"), runFollow},
    {"graph",
     QT_TRANSLATE_NOOP(
         "Bremlo",
         "graph [--x minutes|line|clock] [--log] [--columns BOKSTAVER] [--png FIL] [--svg FIL] [--pdf FIL] "
         "[--size BxH] [--points FIL] [--overlay [--cycles 1,5,10-30|first-last|every:N] "
         "[--align start|turning|zero] [--normalised]]"),
     runGraph, true},
    {"figure",
     QT_TRANSLATE_NOOP("Bremlo",
                       "figure [--pdf FIL] [--svg FIL] [--png FIL] [--width MM|one-column|two-column] "
                       "[--height MM] [--font "
                       "PT] "
                       "[--dpi N] [grafens valg]"),
     runFigure, true},
    {"cycles",
     QT_TRANSLATE_NOOP("Bremlo",
                       "cycles [--offset TEKST] [--threshold TEKST] [--gap SEKUNDER] [--no] [--method FIL] "
                       "[--baseline-minutes "
                       "N] "
                       "[--zero V] [ANALYSEVALG]"),
     runCycles},
    {"summary",
     QT_TRANSLATE_NOOP(
         "Bremlo",
         "summary [--name TEKST] [--method FIL] [--baseline-minutes N] [--zero V] [--flow Q --feed Y --mass "
         "M "
         "[--blank T]] [--blank-log NAVN] "
         "[--bed-length L [--velocity U0]] [--molar-mass M] [--model linear|exponential|residual|best] "
         "[--cycles-ahead N] [ANALYSEVALG]"),
     runSummary},
    {"title-combined", QT_TRANSLATE_NOOP("Bremlo", "title-combined [--title TEKST | --cancel]"),
     runTitleCombined},
    {"title-single", QT_TRANSLATE_NOOP("Bremlo", "title-single [--title TEKST | --cancel]"), runTitleSingle},
    {"export-single", QT_TRANSLATE_NOOP("Bremlo", "export-single [--name TEKST] [--no]"), runExportSingle},
    {"export-combined", QT_TRANSLATE_NOOP("Bremlo", "export-combined [--name TEKST] [--period TEKST] [--no]"),
     runExportCombined},
};

}  // namespace

// The match is exact and case-sensitive: "graph" is found, "Graph" is not. The pointer returned
// leads into the static table, so it stays valid while the program runs and must not be deleted.
const BatchCommand* findCommand(const QString& name) {
    for (const BatchCommand& command : kCommands)
        if (name == QLatin1String(command.name)) return &command;
    // An unknown name is no error here; the caller has to test for nullptr before using run.
    return nullptr;
}

// The text is put together anew at each call, in the language installed at that moment, so the
// language has to be chosen before calling this.
QString usageText() {
    QString text = QCoreApplication::translate(
        "Bremlo",
        "bruk: bremlo-batch [--folder MAPPE] [--column OVERSKRIFT | --letter X] [--mode "
        "adsorpsjon|desorpsjon]\n"
        "                   [--language en|nb] [--set TextN=TEKST]... KOMMANDO [valg]\n"
        "kommandoer:\n");
    // QT_TRANSLATE_NOOP in the table only marks the usage strings for translation; the lookup
    // happens here. The blank-import row, for example, becomes "  blank-import FIL" when no
    // translation is found.
    for (const BatchCommand& command : kCommands)
        text += QStringLiteral("  %1\n").arg(QCoreApplication::translate("Bremlo", command.usage));
    return text;
}

// The command lines come from the table through usageText, but the descriptions of options and
// exit statuses are literal text. When an option, a default or a status changes, this text must be
// edited along with it, and so must its translations, which are looked up by the whole string.
QString helpText() {
    return QCoreApplication::translate(
               "Bremlo", "bremlo-batch kjører Bremlos kommandoer uten vindu, på programmappa.\n\n") +
           usageText() +
           QCoreApplication::translate(
               "Bremlo",
               "\nvalg:\n"
               "  --folder MAPPE        programmappa (ellers den programmet finner selv)\n"
               "  --column OVERSKRIFT   velger kolonnen med denne overskriften i kolonnelista\n"
               "  --letter X            velger kolonnen med denne bokstaven (C til L)\n"
               "  --mode MODUS          adsorpsjon eller desorpsjon (desorpsjon når valget mangler)\n"
               "  --language SPRÅK      en eller nb: språket i tekstene (ellers det i Bremlo.ini)\n"
               "  --set TextN=TEKST     setter oppsettfeltet TextN (N fra 1 til 6) før kommandoen\n"
               "  --help                viser denne teksten\n"
               "  --version             viser versjonen\n\n"
               "ANALYSEVALG for cycles og summary (ellers de i Bremlo.ini):\n"
               "  --method FIL          alle innstillingene fra metodefila FIL («Lagre metode…»); de andre\n"
               "                        valgene endrer dem\n"
               "  --baseline-method M   linje (rett linje fra nivået før til nivået etter dyppet) eller før\n"
               "  --hold-minutes T      så lenge et gjennombrudd må holde seg (1)\n"
               "  --median-minutes W    bredden av den løpende medianen (1)\n"
               "  --noise-depth K       et løp grunnere enn K x støyen er støy (5)\n"
               "  --noise-lines N       et løp med færre linjer er støy (3)\n"
               "  --gas-celsius T       gassens temperatur i strømmen (0)\n"
               "  --gas-atm P           gassens trykk i atmosfærer (1)\n"
               "  --shape F             dypp, eller spylt: gjennombrudd fra en spylt seng (dypp)\n"
               "  --feed-minutes F      spylt seng: fødenivået over de F siste minuttene før neste løp (10)\n"
               "  --carrier X           bæregassens kolonne (C til L): utløpsstrømmen fra bæregassens "
               "balanse\n"
               "  --ratio-column X      kolonnen X (bokstav) som analysekolonnen deles på linje for linje\n"
               "  --background-from A --background-to B\n"
               "                        trekker fra middelet over minutt A til B etter loggens første linje\n"
               "  --fragment-column X --fragment-from A --fragment-to B\n"
               "                        fragmentkorreksjon S' = S - f * X, f målt på ren gass over minutt A "
               "til B\n\n"
               "Hver melding, hvert spørsmål og hver inndataboks skrives til standard ut. Spørsmål\n"
               "besvares med Ja og inndatabokser med forslaget, om ikke et valg svarer.\n\n"
               "avslutningsstatus: 0 kommandoen gikk til ende, 1 feil eller en melding som stanset\n"
               "den, 2 feil bruk, 3 programmet kunne ikke starte.\n\n"
               "Se bremlo-batch(1) for mer.\n");
}

}  // namespace bremlo::batch
