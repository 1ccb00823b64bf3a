#pragma once
// The demo organisation a new store is seeded with: users with their positions (one of them the
// default), folders, letters in every box with referrals, notes and attachments, reminders,
// announcements, day tips, and the pictures the server hands out.
#include <QString>

namespace office {

class OfficeStore;

class DemoData {
public:
    /// The user the server names at start for signing in.
    static QString demoUser() { return QStringLiteral("ali"); }
    static QString defaultPassword() { return QStringLiteral("demo1234"); }

    /// Fills an empty store; every demo user gets `password`. Pictures and attachment files are
    /// written under `filesDir` (the folder served as "/files/").
    static bool seed(OfficeStore& store, const QString& filesDir, const QString& password);
};

}  // namespace office
