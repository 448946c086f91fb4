// bremlo-gen-log: writes a realistic measurement log with a known number of cycles, for the tests,
// the benchmark and demonstrations.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "core/c_numeric.h"
#include "log_generator.h"

namespace {

// Turns a command line into a LogShape, has writeLog stream the log to the named file, and prints
// one summary line on stdout. Options overwrite the defaults of a single shape, while the helper
// functions read their values and throw Usage on bad input. The limits are checked once the whole
// command line is read, and the output file is opened only after that. Exit status is 0 on
// success, 1 when the file can't be written and 2 for a usage error. The defaults quoted in this
// text repeat LogShape's initialisers, so change both together.
constexpr char kUsage[] =
    "bruk: bremlo-gen-log [valg] UT.csv\n"
    "  --lines N           datalinjer (40000)\n"
    "  --seed S            startverdi for tilfeldig støy (1)\n"
    "  --step-seconds S    sekunder mellom to målinger (3; 130 minutter holder da 2 600 linjer)\n"
    "  --cycles K          K + 1 dypp jevnt fordelt over fila, altså K sykluser\n"
    "  --period-minutes M  minutter fra ett dypp til det neste når --cycles ikke er gitt (200)\n"
    "  --dip-minutes M     lengden av et dypp (20)\n"
    "  --depth F           kolonnens nivå delt på verdien i bunnen av et dypp (1000)\n"
    "  --column NAVN       kolonnen med dypp: H2 CO2 O2 N2 H2O Ar He CH4 CO N2O (CO2, bokstav D)\n"
    "  --lower-e           eksponent med liten e, som 1.083137e-11\n"
    "  --shape FORM        dyppets form: steep (bratte kanter), rectangular (hele dyppet i bunnen),\n"
    "                      sloped (rette skuldre på --shoulder-minutes i hver ende),\n"
    "                      front (fall til bunnen, så en gjennombruddsfront som en normalfordeling),\n"
    "                      yoon-nelson (fall til bunnen, så fronten 1 / (1 + e^(k(τ - t))), τ = "
    "--front-t50)\n"
    "  --front-t50 M       front: minutter fra dyppets start til halve fôret er tilbake (12)\n"
    "  --front-width M     front: frontens standardavvik i minutter (2)\n"
    "  --front-widen M     front: standardavviket vokser M minutter fra dypp til dypp (0)\n"
    "  --front-k K         yoon-nelson: k i 1/min (0.8333, så k·τ = 10 når τ er 12)\n"
    "  --decay MODELL      front og yoon-nelson: kapasiteten, frontens τ, i dypp n (fra 1) ganges med\n"
    "                      linear: 1 - R n / 100; exponential: P + (1 - P) e^(-R (n - 1));\n"
    "                      residual: 1 / (1 / (1 - P) + R (n - 1)) + P\n"
    "  --decay-rate R      R for --decay (i % per syklus for linear)\n"
    "  --decay-plateau P   P for --decay: q∞ eller X_r som andel av første dypps kapasitet\n"
    "  --shoulder-minutes M  lengden av hver skulder for sloped (0)\n"
    "  --desorption-share A  en desorpsjonstopp ett minutt etter hvert dypp (ikke front), med\n"
    "                      andelen A av dyppets gass (0: ingen)\n"
    "  --desorption-minutes M  desorpsjonstoppens lengde (2)\n"
    "  --noise F           støy som andel av nivået (0.02)\n"
    "  --gaussian-noise    normalfordelt støy med standardavvik F x nivået, like stor i dyppene\n"
    "  --zero-fraction Z   nullnivået S0 som andel av kolonnens nivå (0)\n"
    "  --sensitivity F     kolonnen måles F ganger sterkere fra sprang-dyppet\n"
    "  --sensitivity-from-dip N  spranget ligger midt mellom dypp N og N + 1, talt fra 1 (0: intet)\n"
    "  --drift P           kolonnens nivå endrer seg P % per time (kan være negativ)\n"
    "Hvert dypp har bratte kanter og en flat bunn, så enhver terskel mellom 2 x bunnen og nivået\n"
    "delt på F^(1/4) (6 når F er 1000) skiller dyppene: hvert blir én sammenhengende rekke under\n"
    "terskelen. Syklussøkets standardterskel, 100 x minste verdi etter start, ligger der når F er\n"
    "1000 (den er da nivået delt på 10); gi en startforskyvning før første dypp, som kommer en halv\n"
    "periode ut i fila. K dypp gir K - 1 sykluser.\n"
    "Skriver til slutt: linjer=N dypp=K sykluser=K-1 kolonne=NAVN bokstav=X nivå=... bunn=...\n";

// Thrown for a bad command line and caught in main, which prints the text above kUsage. It doesn't
// derive from std::exception, so a handler for that type would miss it.
struct Usage {
    QString text;
};

// Reads the value after option i and leaves i on that value, so that the caller's loop steps on to
// the next option. This variant accepts a minus sign, which a falling drift needs: "--drift -2"
// gives -2 % per hour.
double signedNumber(const QStringList& args, qsizetype& i) {
    if (i + 1 >= args.size()) throw Usage{args.at(i) + QStringLiteral(" trenger en verdi")};
    bool ok = false;
    const double value = args.at(++i).toDouble(&ok);
    // i already stands on the value here, so the option's name is at i - 1.
    if (!ok) throw Usage{args.at(i - 1) + QStringLiteral(" trenger et tall, ikke ") + args.at(i)};
    return value;
}

double number(const QStringList& args, qsizetype& i) {
    if (i + 1 >= args.size()) throw Usage{args.at(i) + QStringLiteral(" trenger en verdi")};
    bool ok = false;
    const double value = args.at(++i).toDouble(&ok);
    // A negative number gets the same message as text that is no number. This also keeps the "not
    // given" value -1 of LogShape::cycles out of reach of the command line: "--cycles 0" is a real
    // request, for one dip.
    if (!ok || value < 0)
        throw Usage{args.at(i - 1) + QStringLiteral(" trenger et tall, ikke ") + args.at(i)};
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bremlo::useCNumbers();
    QTextStream err(stderr);
    // arguments() needs the QCoreApplication object above. Entry 0 is the program's name, so the
    // loop starts at 1.
    const QStringList args = QCoreApplication::arguments();
    bremlo::tools::LogShape shape;
    QString outFile;
    try {
        for (qsizetype i = 1; i < args.size(); ++i) {
            // The reference stays on the option's name even when a branch moves i on to the value.
            // A repeated option simply overwrites the earlier one.
            const QString& a = args.at(i);
            if (a == QLatin1String("--lines"))
                shape.lines = static_cast<std::int64_t>(number(args, i));
            else if (a == QLatin1String("--seed"))
                shape.seed = static_cast<std::uint64_t>(number(args, i));
            else if (a == QLatin1String("--step-seconds"))
                shape.stepSeconds = static_cast<int>(number(args, i));
            else if (a == QLatin1String("--cycles"))
                shape.cycles = static_cast<int>(number(args, i));
            else if (a == QLatin1String("--period-minutes"))
                shape.periodMinutes = number(args, i);
            else if (a == QLatin1String("--dip-minutes"))
                shape.dipMinutes = number(args, i);
            else if (a == QLatin1String("--depth"))
                shape.depth = number(args, i);
            else if (a == QLatin1String("--shoulder-minutes"))
                shape.shoulderMinutes = number(args, i);
            else if (a == QLatin1String("--desorption-share"))
                shape.desorptionShare = number(args, i);
            else if (a == QLatin1String("--desorption-minutes"))
                shape.desorptionMinutes = number(args, i);
            else if (a == QLatin1String("--front-t50"))
                shape.frontT50Minutes = number(args, i);
            else if (a == QLatin1String("--front-width"))
                shape.frontWidthMinutes = number(args, i);
            else if (a == QLatin1String("--front-widen"))
                shape.frontWidenMinutes = number(args, i);
            else if (a == QLatin1String("--front-k"))
                shape.frontRatePerMinute = number(args, i);
            else if (a == QLatin1String("--decay-rate"))
                shape.decayRate = number(args, i);
            else if (a == QLatin1String("--decay-plateau"))
                shape.decayPlateau = number(args, i);
            else if (a == QLatin1String("--decay")) {
                // at() must not be called beyond the end of the list, so the bound is tested
                // before i moves.
                if (i + 1 >= args.size()) throw Usage{QStringLiteral("--decay trenger en modell")};
                const QString model = args.at(++i);
                // No word selects None; leaving the option out does. The linear model already
                // lowers the first dip: with a rate of 5 its factor is 1 - 5 · 1 / 100 = 0.95, so
                // a τ of 12 minutes becomes 11.4. The other two start at a factor of 1. The rate
                // and the plateau may come before or after this option, since each is only stored.
                if (model == QLatin1String("linear"))
                    shape.decay = bremlo::tools::CapacityDecay::Linear;
                else if (model == QLatin1String("exponential"))
                    shape.decay = bremlo::tools::CapacityDecay::Exponential;
                else if (model == QLatin1String("residual"))
                    shape.decay = bremlo::tools::CapacityDecay::Residual;
                else
                    throw Usage{QStringLiteral("ukjent modell: ") + model};
            } else if (a == QLatin1String("--gaussian-noise"))
                shape.gaussianNoise = true;
            else if (a == QLatin1String("--noise"))
                shape.noise = number(args, i);
            else if (a == QLatin1String("--zero-fraction"))
                shape.zeroFraction = number(args, i);
            else if (a == QLatin1String("--sensitivity"))
                shape.sensitivity = number(args, i);
            else if (a == QLatin1String("--sensitivity-from-dip"))
                shape.sensitivityFromDip = static_cast<int>(number(args, i));
            else if (a == QLatin1String("--drift"))
                shape.driftPercentPerHour = signedNumber(args, i);
            else if (a == QLatin1String("--shape")) {
                if (i + 1 >= args.size()) throw Usage{QStringLiteral("--shape trenger en form")};
                const QString form = args.at(++i);
                // Only the form is stored here. Options that belong to another form are still
                // accepted, and their limits below still apply.
                if (form == QLatin1String("steep"))
                    shape.shape = bremlo::tools::DipShape::Steep;
                else if (form == QLatin1String("rectangular"))
                    shape.shape = bremlo::tools::DipShape::Rectangular;
                else if (form == QLatin1String("sloped"))
                    shape.shape = bremlo::tools::DipShape::Sloped;
                else if (form == QLatin1String("front"))
                    shape.shape = bremlo::tools::DipShape::Front;
                else if (form == QLatin1String("yoon-nelson"))
                    shape.shape = bremlo::tools::DipShape::YoonNelson;
                else
                    throw Usage{QStringLiteral("ukjent form: ") + form};
            } else if (a == QLatin1String("--lower-e"))
                shape.lowerCaseExponent = true;
            else if (a == QLatin1String("--column")) {
                if (i + 1 >= args.size()) throw Usage{QStringLiteral("--column trenger et navn")};
                // The next argument is taken whatever it looks like: "--column --lines" stores
                // "--lines" as the name, which the check against valueColumns() then refuses.
                shape.column = args.at(++i);
            } else if (a.startsWith(QLatin1String("--")) || !outFile.isEmpty()) {
                // Reached by an unknown option and by a second file name. Values never get here,
                // because their option's branch has consumed them. An output name that begins with
                // two hyphens has to be written with a path, as ./--name.
                throw Usage{QStringLiteral("ukjent argument: ") + a};
            } else {
                outFile = a;
            }
        }
        // These checks follow the loop so that the order of the options doesn't matter.
        if (outFile.isEmpty()) throw Usage{QStringLiteral("mangler UT.csv")};
        // writeLog requires a known column. The comparison is case-sensitive, so "co2" is refused.
        if (!bremlo::tools::valueColumns().contains(shape.column))
            throw Usage{QStringLiteral("ukjent kolonne: ") + shape.column};
        // Tests the value after the cast to int: "--step-seconds 0.5" has become 0 and stops here.
        if (shape.stepSeconds < 1) throw Usage{QStringLiteral("--step-seconds må være minst 1")};
        // The depth divides the level, so at 1 the bottom would equal the level and there would be
        // no dip.
        if (shape.depth <= 1) throw Usage{QStringLiteral("--depth må være større enn 1")};
        // At 1 the zero level S0 would equal the column's level and leave no span for the gas
        // signal.
        if (shape.zeroFraction >= 1) throw Usage{QStringLiteral("--zero-fraction må være mindre enn 1")};
        // The front's formula divides by the width. The check holds for every shape, also those
        // without a front.
        if (shape.frontWidthMinutes <= 0) throw Usage{QStringLiteral("--front-width må være større enn 0")};
        // With k = 0 the rise 1 / (1 + e^0) would stay at one half and never form a front.
        if (shape.frontRatePerMinute <= 0) throw Usage{QStringLiteral("--front-k må være større enn 0")};
        // The residual model divides by 1 - P. With P = 0.2 the first dip gets 1 / (1 / 0.8) + 0.2
        // = 1, the full capacity; P = 1 would divide by zero.
        if (shape.decayPlateau >= 1) throw Usage{QStringLiteral("--decay-plateau må være mindre enn 1")};
        if (shape.sensitivity <= 0) throw Usage{QStringLiteral("--sensitivity må være større enn 0")};
    } catch (const Usage& usage) {
        err << usage.text << "\n" << kUsage;
        return 2;
    }

    // Opening with "w" empties an existing file, which is why the command line is checked first.
    // Binary mode keeps the line ends as writeLog writes them on every platform.
    std::FILE* out = std::fopen(QFile::encodeName(outFile).constData(), "wb");
    if (out == nullptr) {
        err << "Kan ikke skrive fila " << outFile << "\n";
        return 1;
    }
    const bremlo::tools::LogFacts facts = bremlo::tools::writeLog(shape, out);
    // The error flag has to be read before fclose, after which the stream may not be used.
    const bool written = std::ferror(out) == 0;
    // fclose stands first so that it runs even when a write has failed. It also flushes the last
    // buffer, so a full disk may show only here.
    if (std::fclose(out) != 0 || !written) {
        err << "Kan ikke skrive fila " << outFile << "\n";
        return 1;
    }
    // The column index counts from 0 at letter C, so CO2, the second value column, gives 1 and the
    // letter D. qMax keeps the cycle count at 0 when the log has no dips. The temporary stream
    // flushes when it is destroyed at the end of the statement.
    QTextStream(stdout) << QStringLiteral(
                               "linjer=%1 dypp=%2 sykluser=%3 kolonne=%4 bokstav=%5 nivå=%6 bunn=%7\n")
                               .arg(facts.lines)
                               .arg(facts.dips)
                               .arg(qMax(0, facts.dips - 1))
                               .arg(shape.column)
                               .arg(QChar(u'C' + facts.column))
                               .arg(facts.level, 0, 'E', 2)
                               .arg(facts.bottom, 0, 'E', 2);
    return 0;
}
