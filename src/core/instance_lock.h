#pragma once

#include <QString>

namespace bremlo {

// Only one instance of the program works on one program folder at a time. The lock is the file
// ".bremlo.lock" in the folder, held with an advisory lock of the system for as long as this object
// lives and naming the process and the machine that holds it. A lock file that no live process of
// this machine holds (left by a crash, empty or garbage) is taken over.
class InstanceLock {
  public:
    explicit InstanceLock(const QString& programFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when the folder cannot be taken: failureText() says why.
    bool acquire();
    static QString busyText(const QString& programFolder);
    // Why acquire() failed: another instance here or on another machine (its name shown escaped and
    // cut short), a lock file that cannot be read or is no regular file, a missing folder, or a folder
    // the program cannot write in (a full disk said as such).
    QString failureText(const QString& programFolder) const;

  private:
    enum class Failure { None, Busy, OtherMachine, Unreadable, NotRegular, CannotWrite };
    bool attempt();
    void fail(Failure failure, int errorNumber = 0);

    QString path_;
    int fd_ = -1;
    Failure failure_ = Failure::None;
    int errorNumber_ = 0;
    QString otherMachine_;
};

}  // namespace bremlo
