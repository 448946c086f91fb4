// The settings file: any content loads without harm, and settings written at exit load back the same.

#include "core/config.h"
#include "core/regional.h"
#include "core/scripted_window.h"
#include "core/textfiles.h"
#include "fuzz/fuzz_input.h"
#include "store/session.h"

namespace {

using bremlo::Field;
using bremlo::kSettingsOrder;

// The window is declared before the session because members are initialised in that order and the
// session's initialiser uses it.
struct Program {
    bremlo::ScriptedWindow window;
    bremlo::Session session{bremlo::fuzz::scratchFolder(), bremlo::Config{}, bremlo::Regional(QLocale::c()),
                            window};
};

// One program serves the whole run, so field texts carry over from one input to the next until
// they are reset.
Program& program() {
    static Program p;
    return p;
}

QStringList fieldTexts(const bremlo::ScriptedWindow& window) {
    QStringList texts;
    for (const Field field : kSettingsOrder) texts.append(window.fieldText(field));
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    Program& p = program();
    // The dash is a marker: after loading it shows whether a field was left alone.
    for (const Field field : kSettingsOrder) p.window.setFieldText(field, QStringLiteral("-"));
    const QString fileName =
        bremlo::fuzz::writeScratchFile(QStringLiteral("Oppsett.txt"), bremlo::fuzz::inputBytes(data, size));

    p.session.HentOppsett();
    const QStringList pieces = bremlo::HentFraFil(fileName).split(QLatin1Char('!'));
    const QStringList loaded = fieldTexts(p.window);
    // Six pieces are needed before anything is loaded, and further ones are ignored:
    // "a!b!c!d!e!f!g" loads a to f, while "a!b" must leave all six markers in place.
    if (pieces.size() >= 6) {
        FUZZ_CHECK(loaded == pieces.mid(0, 6),
                   QStringLiteral("loaded \"%1\"").arg(loaded.join(QLatin1Char('!'))));
    } else {
        FUZZ_CHECK(loaded == QStringList(6, QStringLiteral("-")),
                   QStringLiteral("a short line changed the fields"));
    }

    // "&Exit" writes the fields; the next start-up loads the same six texts.
    p.session.saveSettings();
    // Emptied so that the second load has to bring the texts back from the file; otherwise a load
    // that did nothing would pass.
    for (const Field field : kSettingsOrder) p.window.setFieldText(field, QString());
    p.session.HentOppsett();
    FUZZ_CHECK(fieldTexts(p.window) == loaded,
               QStringLiteral("saved \"%1\", loaded back \"%2\"")
                   .arg(loaded.join(QLatin1Char('!')), fieldTexts(p.window).join(QLatin1Char('!'))));
    return 0;
}
