// The text-file line reader: the lines it gives are the bytes between breaks (CR, CR LF or a lone LF),
// of the file's UTF-8 form when it begins with a UTF-16 byte-order mark; their count is the line count
// of the file, and decoding keeps every character.
//
// An input whose first byte is odd is moved to the end of the reader's first block, behind a long
// line, so that breaks (a CR LF above all) fall across the block's edge.

#include <QList>
#include <QStringEncoder>
#include <algorithm>

#include "core/textfiles.h"
#include "fuzz/fuzz_input.h"

namespace {

constexpr qsizetype kReaderBlock = qsizetype(1) << 20;  // the reader's block size

// The lines of the bytes by the break rules, written the plain way.
// The lines of the bytes by the break rules, found with Qt's own search (fast on long lines).
QList<QByteArray> expectedLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype cr = bytes.indexOf('\r', start);
        qsizetype lf = bytes.indexOf('\n', start);
        if (cr < 0) cr = bytes.size();
        if (lf < 0) lf = bytes.size();
        const qsizetype end = std::min(cr, lf);
        lines.append(bytes.mid(start, end - start));
        if (end == bytes.size()) break;
        start = end + (end == cr && end + 1 == lf ? 2 : 1);
    }
    return lines;
}

// The bytes the reader reads its lines from: a UTF-16 file with its byte-order mark as UTF-8.
QByteArray readerText(const QByteArray& bytes) {
    const bool little = bytes.startsWith("\xFF\xFE"), big = bytes.startsWith("\xFE\xFF");
    if (!little && !big) return bytes;
    QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless);
    return QString(utf16.decode(bytes.mid(2))).toUtf8();
}

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);  // decoding happens on conversion
    return !utf8.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    QByteArray bytes = bremlo::fuzz::inputBytes(data, size);
    const bool padded = size >= 2 && (data[0] & 1) != 0;
    if (padded) {
        const qsizetype before = kReaderBlock - (data[1] % 8);
        bytes = QByteArray(before, 'x') + bytes.mid(2);
    }
    const QString fileName = bremlo::fuzz::writeScratchFile(QStringLiteral("Lines.txt"), bytes);

    QList<QByteArray> lines;
    {
        bremlo::LineReader reader(fileName);
        QByteArray line;
        while (reader.next(line)) lines.append(line);
        FUZZ_CHECK(reader.position() == reader.size(),
                   QStringLiteral("consumed %1 of %2 bytes").arg(reader.position()).arg(reader.size()));
    }
    const QList<QByteArray> expected = expectedLines(readerText(bytes));
    FUZZ_CHECK(lines == expected,
               QStringLiteral("%1 lines read, %2 expected").arg(lines.size()).arg(expected.size()));
    FUZZ_CHECK(
        bremlo::AntallLinjer(fileName) == expected.size(),
        QStringLiteral("counted %1 lines, read %2").arg(bremlo::AntallLinjer(fileName)).arg(expected.size()));

    if (padded) return 0;  // the long line is plain ASCII; decoding is tried on the short inputs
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
