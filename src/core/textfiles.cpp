#include "core/textfiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/error.h"
#include "core/system_text.h"

namespace bremlo {
namespace {

constexpr qsizetype kBlockSize = 1 << 20;
// Longer lines are no log or settings line: refuse them before they fill the memory.
constexpr qsizetype kMaxLineLength = qsizetype(64) << 20;

// The line breaks among the bytes from begin to end: every CR, and every LF with no CR before it;
// previous is the byte before begin. Sixteen bytes at a time where the processor allows.
qint64 countLineBreaks(const char* begin, const char* end, char previous) {
    qint64 breaks = 0;
    const char* p = begin;
    if (p < end) {
        breaks += *p == '\r' || (*p == '\n' && previous != '\r');
        ++p;
    }
#if defined(__SSE2__)
    // Each break adds one to its byte's lane; the lanes are summed before any of them can overflow.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        __m128i counts = _mm_setzero_si128();
        for (int i = 0; i < 255 && end - p >= 16; ++i, p += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
            const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(here, lf));
            counts = _mm_sub_epi8(counts, _mm_or_si128(_mm_cmpeq_epi8(here, cr), lone));
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        breaks += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    for (; p < end; ++p) breaks += *p == '\r' || (*p == '\n' && p[-1] != '\r');
    return breaks;
}

// Windows-1252 code points of the bytes 0x80 to 0x9F; the rest equal Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void writeLine(const QString& fileName, const QString& text, QIODevice::OpenMode mode) {
    QFile file(fileName);
    if (!file.open(mode))
        throw fileError(QCoreApplication::translate("Bremlo", "skrive til"), fileName, file.errorString());
    const QByteArray bytes = text.toUtf8() + kLineBreak;
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw fileError(QCoreApplication::translate("Bremlo", "skrive til"), fileName, file.errorString());
}

// Files of this many bytes and more are counted in parts, on as many threads up to this many.
constexpr qint64 kPartedCount = 4 * kBlockSize;
constexpr int kMostCountParts = 4;

// The line breaks of a file's bytes from `from` up to `to` (up to its end when to < 0), and the last
// byte read.
struct CountedPart {
    qint64 breaks = 0;
    char last = 0;
    bool read = false;  // some bytes were read
    QString error;      // the system's words for a failed open or read
    std::exception_ptr failure;
};

CountedPart countPart(const QString& fileName, qint64 from, qint64 to) {
    CountedPart part;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        part.error = file.errorString();
        return part;
    }
    char previous = '\n';
    if (from > 0 && !(file.seek(from - 1) && file.getChar(&previous))) return part;
    QByteArray block(kBlockSize, Qt::Uninitialized);
    for (qint64 at = from; to < 0 || at < to;) {
        const qint64 n =
            file.read(block.data(), to < 0 ? block.size() : std::min<qint64>(block.size(), to - at));
        if (n < 0) {
            part.error = file.errorString();
            return part;
        }
        if (n == 0) break;
        part.breaks += countLineBreaks(block.constData(), block.constData() + n, previous);
        previous = block.at(n - 1);
        part.last = previous;
        part.read = true;
        at += n;
    }
    return part;
}

}  // namespace

QString fileErrorText(const QString& action, const QString& fileName, const QString& reason) {
    return QCoreApplication::translate("Bremlo", "Kan ikke %1 fila «%2»: %3")
        .arg(action, fileName, norwegianSystemText(reason));
}

FileError fileError(const QString& action, const QString& fileName, const QString& reason) {
    // The original is kept only when the wording changed; otherwise the details would show the
    // same reason twice.
    const bool reworded = norwegianSystemText(reason) != reason;
    return FileError(fileErrorText(action, fileName, reason), reworded ? reason : QString());
}

bool FilFinnes(const QString& fileName) {
    const QFileInfo info(fileName);
    // A hidden file counts as absent, and so does a folder.
    return info.exists() && info.isFile() && !info.isHidden();
}

void SkrivTilFil(const QString& fileName, const QString& text) {
    writeFileAtomically(fileName, text.toUtf8() + kLineBreak);
}

void SkrivTilFilAppend(const QString& fileName, const QString& text) {
    writeLine(fileName, text, QIODevice::WriteOnly | QIODevice::Append);
}

QString HentFraFil(const QString& fileName) {
    // A missing file gives the same empty text as an empty one, but a file that exists and cannot
    // be opened throws from the LineReader constructor.
    if (!QFileInfo::exists(fileName)) return QString();
    LineReader reader(fileName);
    QByteArray line;
    return reader.next(line) ? decodeLine(line) : QString();
}

int AntallLinjer(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(QCoreApplication::translate("Bremlo", "åpne"), fileName, file.errorString());
    char mark[2];
    if (file.peek(mark, 2) == 2 &&
        ((mark[0] == '\xFF' && mark[1] == '\xFE') || (mark[0] == '\xFE' && mark[1] == '\xFF'))) {
        // UTF-16: its lines as the reader gives them.
        file.close();
        LineReader reader(fileName);
        qint64 lines = 0;
        QByteArray line;
        while (reader.next(line)) ++lines;
        return static_cast<int>(qMin<qint64>(lines, std::numeric_limits<int>::max()));
    }
    // Every CR ends a line, a LF only when no CR stands before it, and characters after the last
    // break make one more line. A large file is counted in parts of whole blocks at once.
    const qint64 size = file.size();
    file.close();
    const qint64 blocks = (size + kBlockSize - 1) / kBlockSize;
    const auto parts = static_cast<int>(size >= kPartedCount ? std::min<qint64>(kMostCountParts, blocks) : 1);
    const auto start = [&](int part) { return blocks * part / parts * kBlockSize; };
    std::vector<CountedPart> counted(static_cast<std::size_t>(parts));
    const auto count = [&](int part) {
        CountedPart& into = counted[static_cast<std::size_t>(part)];
        try {
            into = countPart(fileName, start(part), part + 1 < parts ? start(part + 1) : -1);
        } catch (...) {
            into.failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (int part = 1; part < parts; ++part) threads.emplace_back(count, part);
    count(0);
    for (std::thread& thread : threads) thread.join();
    qint64 lines = 0;
    char previous = '\n';  // the last byte read
    for (const CountedPart& part : counted) {
        if (part.failure) std::rethrow_exception(part.failure);
        if (!part.error.isEmpty())
            throw fileError(QCoreApplication::translate("Bremlo", "lese"), fileName, part.error);
        lines += part.breaks;
        if (part.read) previous = part.last;
    }
    if (previous != '\r' && previous != '\n') ++lines;
    return static_cast<int>(qMin<qint64>(lines, std::numeric_limits<int>::max()));
}

QString HentKode(const QString& text) {
    // The last bracket of each kind counts: "Trykk [bar] [P1]" gives "P1". Empty text means no
    // pair, a pair in the wrong order, or "[]".
    const qsizetype open = text.lastIndexOf(QLatin1Char('['));
    const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
    if (open < 0 || close < 0 || close < open) return QString();
    return text.mid(open + 1, close - open - 1);
}

QString decodeLine(const QByteArray& bytes) {
    // Pure ASCII reads the same in the encodings tried here, so such lines skip the decoder.
    bool ascii = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return QString::fromLatin1(bytes);
    // Stateless makes a sequence cut off at the end of the line an error instead of holding it
    // back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    // The line is not valid UTF-8, so each byte is read as one Windows-1252 character: a lone 0xB0
    // becomes a degree sign. The choice is made per line, so one file may mix both encodings.
    text.clear();
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

LineReader::LineReader(const QString& fileName) : file_(fileName) {
    if (!file_.open(QIODevice::ReadOnly))
        throw fileError(QCoreApplication::translate("Bremlo", "åpne"), fileName, file_.errorString());
    char mark[2];
    if (file_.peek(mark, 2) == 2) {
        if (mark[0] == '\xFF' && mark[1] == '\xFE') encoding_ = Encoding::Utf16Le;
        if (mark[0] == '\xFE' && mark[1] == '\xFF') encoding_ = Encoding::Utf16Be;
        if (encoding_ != Encoding::Bytes) {
            file_.skip(2);
            fileRead_ = 2;
        }
    }
}

qint64 LineReader::position() const {
    if (encoding_ == Encoding::Bytes) return consumed_;
    if (transcoded_ == 0 || consumed_ >= transcoded_) return fileRead_;
    return fileRead_ * consumed_ / transcoded_;
}

void LineReader::appendUtf16(const QByteArray& raw, bool atEnd) {
    QByteArray units = waiting_ + raw;
    waiting_.clear();
    qsizetype whole = units.size() & ~qsizetype(1);
    if (!atEnd && whole >= 2) {
        // The first half of a surrogate pair waits for its second.
        const auto high =
            static_cast<unsigned char>(units.at(whole - (encoding_ == Encoding::Utf16Le ? 1 : 2)));
        if (high >= 0xD8 && high <= 0xDB) whole -= 2;
    }
    if (!atEnd) {
        waiting_ = units.mid(whole);
        units.truncate(whole);
    }
    // A half unit at the end is one replacement character, as decoding the whole file at once gives
    // it (the file's only byte gives nothing).
    const bool halfUnit = atEnd && (units.size() & 1) != 0;
    const bool replaceHalfUnit = halfUnit && (units.size() > 1 || transcoded_ > 0);
    if (halfUnit) units.chop(1);
    QStringDecoder decoder(encoding_ == Encoding::Utf16Le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
    QByteArray text = QString(decoder.decode(units)).toUtf8();
    if (replaceHalfUnit) text.append("\xEF\xBF\xBD");
    buffer_.append(text);
    transcoded_ += text.size();
}

LineReader::LineReader(const QString& fileName, qint64 start) : LineReader(fileName) {
    if (start <= 0) return;
    // A UTF-16 file's position is the bytes' share of what was read, not a place to go on from.
    if (encoding_ != Encoding::Bytes)
        throw fileError(
            QCoreApplication::translate("Bremlo", "lese"), fileName,
            QCoreApplication::translate("Bremlo", "en logg i UTF-16 kan importeres, men ikke følges"));
    char before = 0;
    if (!file_.seek(start - 1) || file_.read(&before, 1) != 1)
        throw fileError(QCoreApplication::translate("Bremlo", "lese"), fileName, file_.errorString());
    pendingCr_ = before == '\r';
    consumed_ = start;
}

LineReader::~LineReader() = default;

qint64 LineReader::size() const {
    return file_.size();
}

void LineReader::close() {
    file_.close();
}

bool LineReader::fill() {
    if (eof_) return false;
    if (start_ > 0) {
        buffer_.remove(0, start_);
        start_ = 0;
    }
    if (encoding_ != Encoding::Bytes) {
        const qsizetype old = buffer_.size();
        QByteArray raw(kBlockSize, Qt::Uninitialized);
        while (buffer_.size() == old && !eof_) {
            const qint64 n = file_.read(raw.data(), kBlockSize);
            if (n < 0)
                throw fileError(QCoreApplication::translate("Bremlo", "lese"), file_.fileName(),
                                file_.errorString());
            fileRead_ += n;
            appendUtf16(QByteArray::fromRawData(raw.constData(), n), n == 0);
            if (n == 0) eof_ = true;
        }
        return buffer_.size() > old;
    }
    const qsizetype old = buffer_.size();
    // No more room than the file holds beyond the position: a followed log's round reads a few
    // lines each second, and a buffer of a whole block for them stays resident in the process.
    const qint64 want = qBound<qint64>(4096, file_.size() - file_.pos() + 1, kBlockSize);
    buffer_.resize(old + want);
    const qint64 n = file_.read(buffer_.data() + old, want);
    if (n < 0) {
        buffer_.resize(old);
        throw fileError(QCoreApplication::translate("Bremlo", "lese"), file_.fileName(), file_.errorString());
    }
    buffer_.resize(old + n);
    if (n == 0) eof_ = true;
    return n > 0;
}

bool LineReader::next(QByteArray& line) {
    for (;;) {
        if (pendingCr_) {
            // A CR ended the last line; a LF right after it belongs to that break.
            if (start_ >= buffer_.size() && !fill()) {
                pendingCr_ = false;
                return false;
            }
            if (start_ < buffer_.size()) {
                if (buffer_.at(start_) == '\n') {
                    ++start_;
                    ++consumed_;
                }
                pendingCr_ = false;
            }
            continue;
        }
        const char* begin = buffer_.constData() + start_;
        const qsizetype available = buffer_.size() - start_;
        qsizetype i = scanned_;
        while (i < available && begin[i] != '\r' && begin[i] != '\n') ++i;
        if (i < available) {
            line = QByteArray(begin, i);
            pendingCr_ = begin[i] == '\r';
            start_ += i + 1;
            consumed_ += i + 1;
            scanned_ = 0;
            return true;
        }
        scanned_ = available;
        if (available > kMaxLineLength)
            throw FileError(
                fileErrorText(QCoreApplication::translate("Bremlo", "lese"), file_.fileName(),
                              QCoreApplication::translate("Bremlo", "en linje er lengre enn %1 MB")
                                  .arg(kMaxLineLength >> 20)));
        if (!fill()) {
            scanned_ = 0;
            if (available == 0 || completeLinesOnly_) return false;
            line = QByteArray(buffer_.constData() + start_, available);
            start_ += available;
            consumed_ += available;
            return true;
        }
    }
}

}  // namespace bremlo
