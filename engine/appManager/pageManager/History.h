#pragma once
// The back-navigation stack: the links of the pages visited, oldest first, the page shown last.
// Each link's level says where it belongs: 0 or more cuts the stack to that depth first, -1 adds
// on top, -2 replaces the top, below -2 drops that many entries first. A back step can be undone
// until the next push (a page that holds page changes makes the root undo it and repeat it later).
#include <optional>
#include <vector>

#include "runtime/core/Ref.h"

class AppEventContent;
class LinkData;

class History {
public:
    /// The stack, created on first use; index 0 is the oldest entry.
    static std::optional<std::vector<rt::Ref<LinkData>>> history;
    /// The stack as the latest back step found it.
    static std::optional<std::vector<rt::Ref<LinkData>>> lastPopedHistory;

    static void pushHistory(const rt::Ref<LinkData>& link);
    static void resetHistory();
    /// The stack becomes the home link alone; the undo state is dropped.
    static void reset();
    static bool backAvailable();
    static unsigned length();
    /// Steps the stack back and answers the event (skipping the history) for the page to show:
    /// the entry now last, or the home link when fewer than two entries were there.
    static rt::Ref<AppEventContent> lastPage();
    /// Restores the stack the latest back step found; false when there is no back step to undo.
    static bool undoLastPageHisotry();

    /// Forgets the stack altogether, as before first use (tests).
    static void clear();
};
