#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace bremlo {

// Only one instance of the program works on one program folder at a time.
class InstanceLock {
public:
    explicit InstanceLock(const QString& programFolder);
    // False when another instance holds the folder.
    bool acquire();
    static QString busyText(const QString& programFolder);

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace bremlo
