#pragma once
// The application's small dialogs. A hint shows a message with an optional back button and
// closes itself after a while; the login manager stays silent while one is open.
//
// Until the pop-up windows exist the message reaches the user through the log, as one line
// starting with "Hint:"; the open state and its automatic close behave as the window will.
#include <QString>

class Hints {
public:
    /// Milliseconds after which `show` closes its message when no time is given.
    static inline unsigned showTimer = 20000;

    /// Shows the text; with `withBack`, one back button titled Lang::t("back"). Closes by itself
    /// after `closeAfterMs` milliseconds: -1 means `showTimer`, 0 keeps it open until `hide`.
    static void show(const QString& text, bool withBack = true, int closeAfterMs = -1);
    /// Closes whatever dialog is open.
    static void hide();
    /// Whether a dialog is open.
    static bool isOpen();
};
