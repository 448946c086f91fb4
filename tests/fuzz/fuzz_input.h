#pragma once

// Small helpers shared by the fuzz targets: the input as text or bytes, a temporary folder for the
// readers that only take files, and a check that stops the run with the broken property.

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/regional.h"

namespace bremlo::fuzz {

// The two regional settings the targets try: 0 a comma locale (nb_NO), otherwise a dot locale (en_US).
inline const Regional& regional(int which) {
    static const Regional norwegian(QLocale(QStringLiteral("nb_NO")));
    static const Regional american(QLocale(QStringLiteral("en_US")));
    return which == 0 ? norwegian : american;
}

inline std::string inputText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline QByteArray inputBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// One folder for the whole run, removed at exit.
inline const QString& scratchFolder() {
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "fuzz: no temporary folder\n");
        std::abort();
    }
    static const QString path = folder.path();
    return path;
}

// Writes the bytes as the file `name` in the scratch folder and returns its path.
inline QString writeScratchFile(const QString& name, const QByteArray& bytes) {
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

[[noreturn]] inline void fail(const char* property, const QString& detail) {
    std::fprintf(stderr, "fuzz: broken property: %s\n  %s\n", property, detail.toUtf8().constData());
    std::abort();
}

}  // namespace bremlo::fuzz

// Stops the run when a property of the code under test does not hold.
#define FUZZ_CHECK(condition, detail)                                 \
    do {                                                              \
        if (!(condition)) ::bremlo::fuzz::fail(#condition, (detail)); \
    } while (false)
