#pragma once

#include <QString>
#include <stdexcept>

namespace bremlo {

// Base of every failure the program reports to the user: carries a text fit for a message box and,
// when that text gives the system's or the database engine's words in Norwegian, the original words.
class Error : public std::runtime_error {
  public:
    explicit Error(const QString& text, const QString& original = QString())
        : std::runtime_error(text.toStdString()), text_(text), original_(original) {}
    const QString& text() const noexcept { return text_; }
    const QString& original() const noexcept { return original_; }

  private:
    QString text_;
    QString original_;
};

// A text file that exists but cannot be opened, read or written.
class FileError : public Error {
  public:
    using Error::Error;
};

}  // namespace bremlo
