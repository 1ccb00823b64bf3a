#pragma once
// The compose page's manager. For now it only keeps the kind of the next new letter that the main
// menu's chooser sets: "WebEditor" (text), "Doodle" (drawing) or "FileEditor" (file).
#include <QString>

class NewMailPageManager {
public:
    static void changeNewMailPageType(const QString& kind = QStringLiteral("WebEditor"));
    /// The kind the next new letter takes.
    static QString newMailPageType() { return kind_; }

private:
    static inline QString kind_ = QStringLiteral("WebEditor");
};
