#pragma once

#include <QString>
#include <stdexcept>

namespace bremlo {

// Base of every failure the program reports to the user: carries a text fit for a message box.
class Error : public std::runtime_error {
  public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const noexcept { return text_; }

  private:
    QString text_;
};

// A text file that exists but cannot be opened, read or written.
class FileError : public Error {
  public:
    using Error::Error;
};

}  // namespace bremlo
