#pragma once
// The errors the runtime throws where the original runtime throws: a bad coercion (TypeError),
// unreadable JSON or XML (SyntaxError / TypeError), a read past the end of bytes (EOFError).
// Callers catch them where the system catches; trace shows "Name: message".
#include <QString>
#include <exception>
#include <string>

namespace rt {

class Error : public std::exception {
public:
    explicit Error(QString message, QString name = QStringLiteral("Error"), int errorID = 0)
        : message_(std::move(message)), name_(std::move(name)), errorID_(errorID),
          what_((name_ + QStringLiteral(": ") + message_).toStdString()) {}

    const QString& message() const noexcept { return message_; }
    const QString& name() const noexcept { return name_; }
    int errorID() const noexcept { return errorID_; }
    QString toString() const { return name_ + QStringLiteral(": ") + message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    QString name_;
    int errorID_;
    std::string what_;
};

inline Error TypeError(const QString& m, int id = 0) { return Error(m, QStringLiteral("TypeError"), id); }
inline Error SyntaxError(const QString& m, int id = 0) { return Error(m, QStringLiteral("SyntaxError"), id); }
inline Error RangeError(const QString& m, int id = 0) { return Error(m, QStringLiteral("RangeError"), id); }
inline Error EOFError(const QString& m, int id = 2030) { return Error(m, QStringLiteral("EOFError"), id); }
inline Error ArgumentError(const QString& m, int id = 0) { return Error(m, QStringLiteral("ArgumentError"), id); }
inline Error ReferenceError(const QString& m, int id = 1056) { return Error(m, QStringLiteral("ReferenceError"), id); }
inline Error IOError(const QString& m, int id = 0) { return Error(m, QStringLiteral("IOError"), id); }

}  // namespace rt
