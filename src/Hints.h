#pragma once
// The application's small dialogs, each a content of the small pop-up window: a message that
// closes itself, a wait box with a busy indicator, a yes/no question and a list to pick from with
// an optional search field. A new
// dialog replaces whatever the window shows, together with its callback; the login manager stays
// silent while one is open.
#include <QString>
#include <functional>
#include <vector>

#include "runtime/core/Value.h"

class PopButtonData;
class PopMenuEvent;

class Hints {
public:
    /// Milliseconds after which `show` closes its message when no time is given.
    static inline unsigned showTimer = 20000;
    /// Milliseconds after which a wait box without a cancel callback closes.
    static constexpr unsigned waitTimer = 40000;

    /// Shows the text; with `withBack`, one back button titled Lang::t("back"). Closes by itself
    /// after `closeAfterMs` milliseconds: -1 means `showTimer`, 0 keeps it open until `hide`.
    static void show(const QString& text, bool withBack = true, int closeAfterMs = -1);
    static void noInternet();
    static void logAgain();
    /// A wait box: the please-wait text over a busy indicator. With `onCancel` it has a back
    /// button, which calls it with the result, and stays until hidden; without, it has no button
    /// and closes by itself after `waitTimer` milliseconds.
    static void pleaseWait(std::function<void(PopMenuEvent&)> onCancel = nullptr);
    /// Closes whatever dialog is open.
    static void hide();
    /// Asks with a yes and a no button; only yes calls `onYes`.
    static void ask(const QString& title, const QString& text, std::function<void()> onYes);
    /// A list to pick from: items are titles or PopButtonData. With `onSearched` a search field
    /// and a search button come first (the search calls it with the typed text), then the back
    /// button when `withBack`, then the items; picking an item calls `onSelected` with the result.
    /// The search field starts with `searchedFor`, the text the items were found for, and a
    /// search that found nothing says so above the text.
    static void selector(const QString& title, const QString& text, const std::vector<rt::Value>& items,
                         std::function<void(PopMenuEvent&)> onSelected,
                         std::function<void(const QString&)> onSearched = nullptr, bool withBack = true,
                         const QString& searchedFor = QString());
    /// A back button that cannot be tapped, for contents that want only the back key.
    static rt::Ref<PopButtonData> backButtonInvisible();
    /// Whether a dialog is open.
    static bool isOpen();

    static inline std::function<void()> onQuestionAccepted;
    static inline std::function<void(const QString&)> onSearched;
    static inline std::function<void(PopMenuEvent&)> onSelected;
};
