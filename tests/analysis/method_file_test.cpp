// The method file: its bytes, its round trip and the messages that refuse a bad one.
#include <gtest/gtest.h>

#include "analysis/method_file.h"
#include "core/error.h"

using namespace bremlo;

namespace {

// Every setting away from its default, with numbers that need all their digits.
AnalysisSettings unusual() {
    // The refusal cases start from these settings as well, so the optional groups must stay
    // complete here: emptying one line then leaves a group half filled, which is what several of
    // those cases need.
    AnalysisSettings s;
    s.baselineMinutes = 7.25;
    // Fifteen significant digits, so a writer that shortens numbers would fail the exact
    // comparison after reading back.
    s.zero = 0.0123456789012345;
    s.experiment = Experiment{48.5, 0.1, 0.25, 0.8};
    s.baselineMethod = BaselineMethod::Before;
    s.holdMinutes = 0.5;
    s.medianMinutes = 0;
    s.noiseDepth = 4;
    s.noiseLines = 6;
    s.gasCelsius = 25;
    s.gasAtmospheres = 1.2;
    s.molarMass = 16.04;
    s.bedLength = 5;
    s.velocity = 12.5;
    s.stabilityModel = ModelChoice::Exponential;
    s.cyclesAhead = 500;
    s.shape = CycleShape::PurgedBed;
    s.feedMinutes = 3;
    s.carrier = QStringLiteral("E");
    s.ratioColumn = QStringLiteral("F");
    // A span may start at 0; this must be written as a number and not as the empty field that
    // means no span.
    s.background = MinuteSpan{0, 2.5};
    s.fragmentColumn = QStringLiteral("G");
    s.fragmentSpan = MinuteSpan{3, 4.75};
    // The ø takes the text through the file's encoding in both directions.
    s.blankLog = QStringLiteral("Blindprøve.mdb");
    return s;
}

QByteArray withLine(const QByteArray& text, int line, const QByteArray& replacement) {
    QList<QByteArray> lines = text.split('\n');
    // Splitting at the line feed leaves the carriage return at the end of each piece, so the
    // replacement needs its own to keep the CRLF break.
    lines[line - 1] = replacement + "\r";
    return lines.join('\n');
}

}  // namespace

// Comparing all the bytes fixes the order of the settings as well as their names, the CRLF breaks
// and the empty field for a setting without a value. The refusal cases depend on that order, since
// they address settings by line number: a setting added in the middle moves the lines after it.
TEST(MethodFile, TheDefaultMethodsBytesHoldEveryNameAndForm) {
    EXPECT_EQ(
        methodText(AnalysisSettings{}).toStdString(),
        QByteArray("innstilling;verdi\r\n"
                   "baselineMinutes;10\r\nzero;0\r\nbaselineMethod;linje\r\nholdMinutes;1\r\n"
                   "medianMinutes;1\r\nnoiseDepth;5\r\nnoiseLines;3\r\nshape;dypp\r\nfeedMinutes;10\r\n"
                   "carrier;\r\nratioColumn;\r\nbackgroundFrom;\r\nbackgroundTo;\r\nfragmentColumn;\r\n"
                   "fragmentFrom;\r\nfragmentTo;\r\ngasCelsius;0\r\ngasAtmospheres;1\r\nflow;\r\nfeed;\r\n"
                   "mass;\r\nblank;\r\nmolarMass;44.01\r\nbedLength;\r\nvelocity;\r\n"
                   "stabilityModel;best\r\ncyclesAhead;100\r\nblankLog;\r\n")
            .toStdString());
}

TEST(MethodFile, EverySettingReadsBackAsItWasWritten) {
    const AnalysisSettings s = unusual();
    const QByteArray text = methodText(s);
    const AnalysisSettings back = parseMethod(text, QStringLiteral("m"));
    // Writing the result again compares all the written settings at once. The single checks below
    // are still needed, because a value that methodText wrote wrongly in the same way both times
    // would pass here.
    EXPECT_EQ(methodText(back), text);
    EXPECT_EQ(back.zero, s.zero);
    // An assertion that stops the test, since the next line dereferences the optional.
    ASSERT_TRUE(back.experiment.has_value());
    EXPECT_EQ(back.experiment->blank, 0.8);
    EXPECT_EQ(back.ratioColumn, QStringLiteral("F"));
    EXPECT_EQ(back.stabilityModel, ModelChoice::Exponential);
    ASSERT_TRUE(back.fragmentSpan.has_value());
    EXPECT_EQ(back.fragmentSpan->to, 4.75);
    EXPECT_EQ(back.blankLog, QStringLiteral("Blindprøve.mdb"));

    // Fields are found by the heading's names; an unknown field, blank lines and LF breaks pass, and a
    // setting the file does not hold keeps its default.
    const AnalysisSettings few = parseMethod(
        "enhet;verdi;innstilling\n;12;baselineMinutes\n\n;før;baselineMethod\n", QStringLiteral("m"));
    EXPECT_EQ(few.baselineMinutes, 12);
    EXPECT_EQ(few.baselineMethod, BaselineMethod::Before);
    EXPECT_EQ(few.noiseLines, 3);
    // With none of flow, feed, mass and blank in the file, the experiment stays unset and is not
    // filled with zeros.
    EXPECT_FALSE(few.experiment.has_value());
}

TEST(MethodFile, ABadFileIsRefusedWithTheLineItNames) {
    const QByteArray good = methodText(unusual());
    struct Case {
        const char* what;
        QByteArray text;
        QString message;
    };
    // The file name in the message is the second argument given to parseMethod below; the two must
    // agree.
    const QString head = QStringLiteral("Linje %1 i metodefila «metode_Metode.txt»: ");
    const Case cases[] = {
        {"no heading", "baselineMinutes;10\r\n",
         head.arg(1) +
             QStringLiteral(
                 "den første linja må være «innstilling;verdi». Er dette en metodefil fra Bremlo?")},
        {"not a number", withLine(good, 2, "baselineMinutes;10,5"),
         head.arg(2) +
             QStringLiteral("baselineMinutes må være et tall større enn 0 og høyst 10080 (minutter), ikke "
                            "«10,5». Rett linja.")},
        {"past a week", withLine(good, 2, "baselineMinutes;10081"),
         head.arg(2) +
             QStringLiteral("baselineMinutes må være et tall større enn 0 og høyst 10080 (minutter), ikke "
                            "«10081». Rett linja.")},
        {"unknown name", withLine(good, 5, "holdMinute;1"),
         head.arg(5) + QStringLiteral(
                           "«holdMinute» er ingen innstilling Bremlo kjenner. Rett linja, eller slett den.")},
        {"given twice", good + "zero;1\r\n",
         head.arg(30) + QStringLiteral("zero står allerede på linje 3. Slett den ene linja.")},
        {"a blank log outside the program folder", withLine(good, 29, "blankLog;../Blindprøve.mdb"),
         head.arg(29) +
             QStringLiteral("blankLog må være tom eller navnet på blindprøvens database i programmappen "
                            "(Blindprøve.mdb), ikke «../Blindprøve.mdb». Rett linja.")},
        {"half a whole number", withLine(good, 8, "noiseLines;2.5"),
         head.arg(8) + QStringLiteral("noiseLines må være et helt tall, minst 1, ikke «2.5». Rett linja.")},
        {"unknown method", withLine(good, 4, "baselineMethod;etter"),
         head.arg(4) + QStringLiteral("baselineMethod må være linje eller før, ikke «etter». Rett linja.")},
        {"flow without mass", withLine(good, 22, "mass;"),
         head.arg(20) + QStringLiteral("flow, feed og mass må gis sammen, eller alle stå tomme.")},
        {"feed above 1", withLine(good, 21, "feed;2"),
         head.arg(20) + QStringLiteral("Andelen av gassen i føden må være større enn 0 og høyst 1 (100 %).")},
        {"a span without its end", withLine(good, 14, "backgroundTo;"),
         head.arg(13) +
             QStringLiteral("backgroundFrom og backgroundTo må gis sammen, eller begge stå tomme.")},
        {"a span that ends first", withLine(good, 17, "fragmentTo;2"),
         head.arg(17) + QStringLiteral("fragmentTo må være større enn fragmentFrom.")},
        {"a fragment without its column", withLine(good, 15, "fragmentColumn;"),
         head.arg(16) +
             QStringLiteral(
                 "fragmentColumn, fragmentFrom og fragmentTo må gis sammen, eller alle stå tomme.")},
        {"velocity without length", withLine(good, 25, "bedLength;"),
         head.arg(26) + QStringLiteral("velocity trenger bedLength.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parseMethod(c.text, QStringLiteral("metode_Metode.txt"));
            // Reached only when parseMethod returns without throwing. It records the failure
            // without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            // The whole message is compared, so a change of wording, line number or quoted value
            // in the parser has to be made here too.
            EXPECT_EQ(e.text(), c.message);
        }
    }
}
