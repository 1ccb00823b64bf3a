#pragma once
// Notes of a letter still being composed: the composer keeps them until the letter is saved.
// A pop-up lists the notes and takes a new one; after the save each note is sent as a note of the
// letter. A note that cannot be sent is tried again 20 seconds later, up to five times, and then
// the no-connection hint tells the user.
//
//   YaddashtManager::showMyYaddashts(notes, [this](const QString& text) { newNotes << text; });
//   YaddashtManager::sendTheseYaddashts(newNotes, letterCode);
#include <QStringList>
#include <functional>

class PopMenuEvent;

class YaddashtManager {
public:
    /// Milliseconds before a failed note is sent again, and how many times it is.
    static inline unsigned retryDelay = 20000;
    static inline unsigned retries = 5;

    static void showMyYaddashts(const QStringList& notes, std::function<void(const QString&)> onCreated);
    static void sendTheseYaddashts(const QStringList& notes, const QString& letterCode);
    /// Notes still on their way (sent or waiting to be sent again).
    static int pending();

    static inline std::function<void(const QString&)> onYaddashtCreated;

private:
    static void onYaddashtButtonsSelects(PopMenuEvent& event);
    static void askToDelete() {}
};
