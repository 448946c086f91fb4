#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "core/error.h"
#include "core/file_write.h"

namespace bremlo {

// Text files of the program: lines end at CR, CR LF or a lone LF when read, and with CR LF when
// written. Text is read as UTF-8 when valid, otherwise as Windows-1252, and written as UTF-8. A file
// that begins with the byte-order mark of UTF-16 (little- or big-endian) is read as that text: its
// lines come as UTF-8.
// Every helper opens, uses and closes its file within the call; failures throw FileError.

bool FilFinnes(const QString& fileName);
void SkrivTilFil(const QString& fileName, const QString& text);
void SkrivTilFilAppend(const QString& fileName, const QString& text);
QString HentFraFil(const QString& fileName);
int AntallLinjer(const QString& fileName);
// The text between the last "[" and the last "]"; empty when either is missing or they are reversed.
QString HentKode(const QString& text);

// Decodes one line: UTF-8 when valid, otherwise Windows-1252.
QString decodeLine(const QByteArray& bytes);

// Reads a file line by line in large blocks, with the line rules above.
class LineReader {
  public:
    explicit LineReader(const QString& fileName);  // throws FileError when the file cannot be opened
    // Reads on from a position an earlier reader of the same file gave, so that a CR LF split
    // there stays one break. Throws FileError.
    LineReader(const QString& fileName, qint64 start);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its break; false at the end of the file. Throws FileError on a read error.
    bool next(QByteArray& line);
    // Bytes of the file consumed so far, for progress; with a start, counted from the file's beginning.
    qint64 position() const;
    // Characters after the last break are left unread, as a line still being written: next()
    // ends before them and position() stays at their start.
    void setCompleteLinesOnly(bool only) { completeLinesOnly_ = only; }
    qint64 size() const;
    int handle() const { return file_.handle(); }
    void close();

  private:
    bool fill();
    void appendUtf16(const QByteArray& raw, bool atEnd);

    QFile file_;
    QByteArray buffer_;
    qsizetype start_ = 0;
    qsizetype scanned_ = 0;  // bytes after start_ known to hold no break
    qint64 consumed_ = 0;
    bool eof_ = false;
    bool pendingCr_ = false;
    // A UTF-16 file: its byte order, the bytes read from it, the UTF-8 bytes they gave, and the end
    // of a block that waits for the next one (an odd byte, the first half of a surrogate pair).
    enum class Encoding { Bytes, Utf16Le, Utf16Be } encoding_ = Encoding::Bytes;
    qint64 fileRead_ = 0;
    qint64 transcoded_ = 0;
    QByteArray waiting_;
    bool completeLinesOnly_ = false;
};

// Ends a line as the program writes it.
inline constexpr char kLineBreak[] = "\r\n";

// "Kan ikke <action> fila «<fileName>»: <reason>", the system's reason given in Norwegian.
QString fileErrorText(const QString& action, const QString& fileName, const QString& reason);
// The same as a FileError that keeps the system's own reason.
FileError fileError(const QString& action, const QString& fileName, const QString& reason);

}  // namespace bremlo
