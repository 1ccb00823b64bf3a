#pragma once
#include <QString>

namespace rt {

/// How FileStream opens a file.
struct FileMode {
    static inline const QString READ = QStringLiteral("read");
    /// Replaces the whole content (created when missing).
    static inline const QString WRITE = QStringLiteral("write");
    /// Adds to the end (created when missing); nothing can be read.
    static inline const QString APPEND = QStringLiteral("append");
    /// Reads and overwrites in place from position 0 (created when missing).
    static inline const QString UPDATE = QStringLiteral("update");
};

}  // namespace rt
