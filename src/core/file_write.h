#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>

#include "core/error.h"

namespace bremlo {

// A file that could not be written: text() names the file and the cause, reason() is the cause,
// original() what a library said of it, if anything.
class WriteError : public FileError {
  public:
    WriteError(const QString& text, const QString& reason, const QString& original = QString())
        : FileError(text, original), reason_(reason) {}
    const QString& reason() const noexcept { return reason_; }

  private:
    QString reason_;
};

// Why a write or a file creation failed, in Norwegian (systemErrorText): a full disk, a missing
// write permission, a read-only disk, .... `errorNumber` is an errno value.
QString writeFailureReason(int errorNumber);
// Why a file could not be opened or read, in Norwegian (systemErrorText).
QString readFailureReason(int errorNumber);

// Writes all `size` bytes to the descriptor, again after an interruption; false with errno set when
// it cannot.
bool writeWhole(int fd, const char* data, std::size_t size);

// Who may read a file the program creates.
enum class FileAccess {
    Shared,     // as the user's file-creation mask allows
    OwnerOnly,  // 0600: the working database and the files that hold its data or key
};

// Whether a new file is flushed to the disk before it takes its name.
enum class Flush {
    ToDisk,
    Later,  // a working copy its writer flushes itself before it is put to use
};

// Writes a whole file: a temporary file beside the name, flushed to the disk and renamed over the
// name, so the name holds the old content or the whole new one and nothing is left behind. A
// symbolic link at the name is replaced by the file, never written through. An existing regular
// file keeps its permissions, except
// that an owner-only file is always made owner-only. A name that is a device or a pipe is written to
// directly. Throws WriteError.
void writeFileAtomically(const QString& fileName, const QByteArray& content,
                         FileAccess access = FileAccess::Shared);
// The same with the content written by `fill` to the descriptor it is given, from the file's start (false
// with errno set when it cannot). Past a device or a pipe the descriptor cannot seek. When `fill`
// throws, the name keeps what it held and the exception goes on.
void writeFileAtomically(const QString& fileName, const std::function<bool(int fd)>& fill,
                         FileAccess access = FileAccess::Shared);
// The same with a copy of the file `from` as the content.
void copyFile(const QString& from, const QString& to, FileAccess access = FileAccess::Shared,
              Flush flush = Flush::ToDisk);

// A new empty file beside fileName under a free name of the program's temporary files, for a writer
// that needs a name of its own to write to before it renames the file. Throws WriteError.
QString reserveTemporaryBeside(const QString& fileName, FileAccess access = FileAccess::Shared);

// True for a name the program gives the temporary files of its saves (".<name>.bremlo-<5 random letters or
// digits>").
bool isTemporaryName(const QString& name);

// Removes from `folder` the temporary files a save left when it was ended before its rename (a killed
// process): regular files of the temporary files' names, never followed through a link, last changed
// before this process started and before the folder's instance lock was taken. Nothing else is
// removed. Every save calls it for its folder.
void removeLeftTemporaries(const QString& folder);

// Makes fileName a regular file of its owner's alone: a symbolic link there to a regular file is
// replaced by a copy of that file (the file itself is left as it is), and the rights of group and
// others are taken away. Throws WriteError when the copy cannot be made.
void makePrivateFile(const QString& fileName);

// Takes the rights of group and others away from an existing regular file; does nothing to
// anything else, or when it cannot.
void makeOwnerOnly(const QString& fileName);

}  // namespace bremlo
