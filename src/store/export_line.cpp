#include "store/export_line.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/textfiles.h"

namespace bremlo {
namespace {

constexpr int kFieldsPerChannel = 3;
constexpr int kStoredFields = kFieldsPerChannel * kMaxValues;
// Bytes of the log form's line that hold its time text when its first 22 bytes are ASCII.
constexpr std::size_t kTimeTextSource = 24;

// Reused by each reading thread, so that a line costs no allocation.
std::string& timeTextScratch() {
    thread_local std::string text;
    return text;
}
std::string& dateScratch() {
    thread_local std::string date;
    return date;
}

std::string_view skipByteOrderMark(std::string_view line) {
    return line.substr(0, 3) == "\xEF\xBB\xBF" ? line.substr(3) : line;
}

// The fields of a line split at every tab, trailing empty ones dropped, each cleaned as a log line.
QStringList tabFields(const QByteArray& raw) {
    std::string cleaned;
    cleanLogLine(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())), cleaned);
    QStringList fields = decodeLine(QByteArray(cleaned.data(), static_cast<qsizetype>(cleaned.size())))
                             .split(QLatin1Char('\t'));
    while (!fields.isEmpty() && fields.last().isEmpty()) fields.removeLast();
    return fields;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool needsCleaning(std::string_view f) {
    return std::memchr(f.data(), '"', f.size()) != nullptr || std::memchr(f.data(), '/', f.size()) != nullptr;
}

// A field as cleaning would leave it: the field itself when cleaning changes nothing, otherwise
// its cleaned copy in buffer.
std::string_view cleanedField(std::string_view raw, std::string& buffer) {
    if (!needsCleaning(raw)) return raw;
    cleanLogLine(raw, buffer);
    return buffer;
}

// "dd.MM.yyyy HH:mm:ss" as cleaning leaves it ("/" or "." between the parts of the date) and
// nothing else.
bool readExportTime(std::string_view f, int (&parts)[6]) {
    static constexpr char kPattern[] = "99.99.9999 99:99:99";
    if (f.size() != sizeof kPattern - 1) return false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        const bool fits = kPattern[i] == '9'   ? isDigit(c)
                          : kPattern[i] == '.' ? c == '.' || c == '/'
                                               : c == kPattern[i];
        if (!fits) return false;
    }
    const auto number = [f](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (f[i] - '0');
        return value;
    };
    parts[0] = number(6, 4);   // year
    parts[1] = number(3, 2);   // month
    parts[2] = number(0, 2);   // day
    parts[3] = number(11, 2);  // hour
    parts[4] = number(14, 2);  // minute
    parts[5] = number(17, 2);  // second
    return true;
}

}  // namespace

bool isExportFirstLine(std::string_view line) {
    line = skipByteOrderMark(line);
    constexpr std::string_view kMark = "Sourcefile";
    return line.substr(0, kMark.size()) == kMark &&
           (line.size() == kMark.size() || line[kMark.size()] == '\t');
}

bool isExportColumnNameLine(std::string_view line) {
    constexpr std::string_view kFirst = "Time\t";
    return line.substr(0, kFirst.size()) == kFirst;
}

QStringList ExportChannels::columnLines() const {
    QStringList lines;
    const qsizetype stored = std::min<qsizetype>(names.size(), kMaxValues);
    for (qsizetype i = 0; i < stored; ++i) lines.append(columnFileLine(names.at(i), static_cast<int>(i) + 2));
    return lines;
}

QStringList ExportChannels::leftOut() const {
    return names.mid(kMaxValues);
}

ExportChannels exportChannels(const QByteArray& namesLine, const QByteArray& columnNameLine) {
    const QStringList names = tabFields(namesLine);
    const qsizetype columns = tabFields(columnNameLine).size();
    const qsizetype count = std::max((names.size() + kFieldsPerChannel - 1) / kFieldsPerChannel,
                                     (columns + kFieldsPerChannel - 1) / kFieldsPerChannel);
    ExportChannels channels;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = i * kFieldsPerChannel + 2;
        const QString name = at < names.size() ? names.at(at) : QString();
        channels.names.append(name.isEmpty() ? QStringLiteral("Kanal %1").arg(i + 1) : name);
    }
    return channels;
}

LineFault parseExportLine(std::string_view raw, LogRow& row, std::string& scratch) {
    // Field starts up to the one after the last stored field; the rest of the line plays no part,
    // and only the fields that are used are cleaned. Cleaning leaves the tabs where they are.
    const char* fieldStart[kStoredFields + 1];
    int fields = 0;
    const char* p = raw.data();
    const char* const end = p + raw.size();
    fieldStart[fields++] = p;
    while (fields <= kStoredFields) {
        const void* tab = std::memchr(p, '\t', static_cast<std::size_t>(end - p));
        if (!tab) break;
        p = static_cast<const char*>(tab) + 1;
        fieldStart[fields++] = p;
    }
    const auto field = [&](int i) {
        const char* to = i + 1 < fields ? fieldStart[i + 1] - 1 : end;
        return std::string_view(fieldStart[i], static_cast<std::size_t>(to - fieldStart[i]));
    };
    if (fields < kFieldsPerChannel) return LineFault::ExportFields;

    std::string& dateBuffer = dateScratch();
    const std::string_view date = std::memchr(field(0).data(), '"', field(0).size())
                                      ? (cleanLogLine(field(0), dateBuffer), dateBuffer)
                                      : field(0);
    int t[6];
    if (!readExportTime(date, t)) return LineFault::DateTime;
    const std::optional<DateTime> time = DateTime::fromCivil(t[0], t[1], t[2], t[3], t[4], t[5]);
    if (!time) return LineFault::DateTime;

    row.valueCount = std::min(fields / kFieldsPerChannel, kMaxValues);
    for (int i = 0; i < row.valueCount; ++i) {
        const std::optional<double> value =
            readLogNumber(cleanedField(field(i * kFieldsPerChannel + 2), scratch));
        if (!value) return LineFault::Number;
        row.values[i] = *value;
    }
    row.time = time->seconds();

    // The time text as the log form of the line gives it: "yyyy.MM.dd HH:mm:ss,relative,readings,".
    // Its first bytes are enough unless they hold other than ASCII: the whole line then decides
    // how its characters are read.
    const auto logForm = [&](std::string& out, std::size_t limit) {
        out.clear();
        out.append(date.substr(6, 4)).append(1, '.').append(date.substr(3, 2)).append(1, '.');
        out.append(date.substr(0, 2)).append(date.substr(10));
        for (int i = 0; out.size() < limit && i <= row.valueCount; ++i) {
            out.append(1, ',');
            const std::string_view f =
                cleanedField(field(i == 0 ? 1 : (i - 1) * kFieldsPerChannel + 2), scratch);
            out.append(f.substr(0, limit - std::min(limit, out.size())));
        }
        if (out.size() < limit) out.append(1, ',');
    };
    std::string& text = timeTextScratch();
    logForm(text, kTimeTextSource);
    const bool ascii =
        std::all_of(text.begin(), text.begin() + std::min<std::ptrdiff_t>(22, std::ssize(text)),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) logForm(text, std::string::npos);
    row.textLength = lineTimeText(text, row.text);
    return LineFault::None;
}

}  // namespace bremlo
