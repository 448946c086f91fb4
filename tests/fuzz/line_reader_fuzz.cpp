// The text-file line reader: the lines it gives are the bytes between breaks (CR, CR LF or a lone LF),
// their count is the line count of the file, and decoding keeps every character.

#include <QList>
#include <QStringEncoder>

#include "app/textfiles.h"
#include "fuzz/fuzz_input.h"

namespace {

// The lines of the bytes by the break rules, written the plain way.
QList<QByteArray> expectedLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    QByteArray current;
    bool inLine = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(current);
            current.clear();
            inLine = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ++i;
        } else {
            current.append(c);
            inLine = true;
        }
    }
    if (inLine) lines.append(current);
    return lines;
}

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);  // decoding happens on conversion
    return !utf8.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const QByteArray bytes = bremlo::fuzz::inputBytes(data, size);
    const QString fileName = bremlo::fuzz::writeScratchFile(QStringLiteral("Lines.txt"), bytes);

    QList<QByteArray> lines;
    {
        bremlo::LineReader reader(fileName);
        QByteArray line;
        while (reader.next(line)) lines.append(line);
        FUZZ_CHECK(reader.position() == reader.size(),
                   QStringLiteral("consumed %1 of %2 bytes").arg(reader.position()).arg(reader.size()));
    }
    const QList<QByteArray> expected = expectedLines(bytes);
    FUZZ_CHECK(lines == expected,
               QStringLiteral("%1 lines read, %2 expected").arg(lines.size()).arg(expected.size()));
    FUZZ_CHECK(
        bremlo::AntallLinjer(fileName) == expected.size(),
        QStringLiteral("counted %1 lines, read %2").arg(bremlo::AntallLinjer(fileName)).arg(expected.size()));

    for (const QByteArray& line : lines) {
        const QString text = bremlo::decodeLine(line);
        if (isValidUtf8(line)) {
            // A byte-order mark in front is dropped, nothing else.
            const QByteArray kept = line.startsWith("\xEF\xBB\xBF") ? line.mid(3) : line;
            FUZZ_CHECK(text.toUtf8() == kept, QStringLiteral("UTF-8 line changed"));
        } else {
            FUZZ_CHECK(text.size() == line.size(), QStringLiteral("Windows-1252 line lost characters"));
        }
    }
    if (!lines.isEmpty())
        FUZZ_CHECK(bremlo::HentFraFil(fileName) == bremlo::decodeLine(lines.first()), QString());
    return 0;
}
