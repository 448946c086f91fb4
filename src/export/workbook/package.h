#pragma once

// The zip package of a workbook: its parts read on demand with bounded sizes, changed or removed parts
// kept in memory, and the whole written out again with untouched parts copied as they are.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace bremlo::xlsx {

inline constexpr qint64 kMaxPartBytes = qint64(256) * 1024 * 1024;
inline constexpr qint64 kMaxFileBytes = qint64(1024) * 1024 * 1024;
// A part written in pieces is held whole up to this size and compressed in one call, as any other;
// a larger one is compressed piece by piece as it is written.
inline constexpr std::size_t kWholePartBytes = std::size_t(16) * 1024 * 1024;

// Takes the pieces of a part in order.
using PartSink = std::function<void(std::string_view)>;

class Package {
  public:
    static Package open(const QString& path);  // throws WorkbookError
    Package(Package&& other) noexcept;
    Package& operator=(Package&& other) noexcept;
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;
    ~Package();

    // Part names are written without a leading slash and matched without regard to letter case.
    bool has(const std::string& name) const;
    std::string read(const std::string& name) const;           // throws when missing, oversize or damaged
    void replace(const std::string& name, std::string bytes);  // adds the part when it is new
    // The same for a part that `write` hands to its sink piece by piece; throws WorkbookError.
    void replace(const std::string& name, const std::function<void(const PartSink&)>& write,
                 std::size_t wholeUpTo = kWholePartBytes);
    void remove(const std::string& name);
    bool changed() const;

    QByteArray write() const;  // the whole package; throws on failure
    // Writes the whole package to the descriptor from its start, straight into the file when the
    // descriptor seeks. False with errno set when a write fails; throws WorkbookError otherwise.
    bool write(int fd) const;
    // The package as the file at `path`, the atomic way writeFileAtomically says; throws WorkbookError.
    void writeTo(const QString& path) const;
    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }

  private:
    // A replaced part, compressed as it is handed in, so that only its compressed bytes wait for the save.
    struct Deflated {
        std::vector<std::string> blocks;  // the raw deflate stream, in order
        unsigned long long size = 0;
        unsigned crc = 0;
    };
    struct Entry {
        std::string name;         // as stored in the zip
        long long zipIndex = -1;  // -1 for a part added in memory
        std::optional<Deflated> replacement;
        bool removed = false;
    };
    Package() = default;
    void addParts(zip* out) const;  // every part not removed, as a file of `out`; throws WorkbookError
    Deflated deflate(const std::string& bytes) const;  // throws WorkbookError
    void store(const std::string& name, Deflated deflated);
    const Entry* find(const std::string& name) const;
    Entry* find(const std::string& name);

    QString path_;
    QByteArray file_;  // the zip's bytes; the archive below reads from them
    zip* archive_ = nullptr;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> byName_;  // lower-case name -> entry
};

// Writes bytes to a temporary file in the target's folder and renames it over the target.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace bremlo::xlsx
