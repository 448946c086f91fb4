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
    // Why acquire() failed: another instance, or a folder the program cannot write in.
    QString failureText(const QString& programFolder) const;

  private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace bremlo
