#pragma once
#include <QString>

namespace rt {

/// How SQLConnection opens its file.
struct SQLMode {
    /// Read and write; the file is created when missing.
    static inline const QString CREATE = QStringLiteral("create");
    /// Read and write an existing file.
    static inline const QString UPDATE = QStringLiteral("update");
    static inline const QString READ = QStringLiteral("read");
};

}  // namespace rt
