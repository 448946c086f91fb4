#pragma once

// The zip package of a workbook: its parts read on demand with bounded sizes, changed or removed parts
// kept in memory, and the whole written out again with untouched parts copied as they are.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace bremlo::xlsx {

inline constexpr qint64 kMaxPartBytes = qint64(256) * 1024 * 1024;
inline constexpr qint64 kMaxFileBytes = qint64(1024) * 1024 * 1024;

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
    void remove(const std::string& name);
    bool changed() const;

    QByteArray write() const;  // the whole package; throws on failure
    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }

  private:
    // A replaced part, compressed as it is handed in, so that only its compressed bytes wait for the save.
    struct Deflated {
        std::string bytes;  // the raw deflate stream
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
    Deflated deflate(const std::string& bytes) const;  // throws WorkbookError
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
