/*
 * Keeps one process-wide navigation stack in static optionals, where an unset optional means not
 * used yet. Pushing and stepping back both call resetHistory first, so they can dereference the
 * stack, while backAvailable and length only look and answer false or 0. lastPage saves the whole
 * stack before it pops, and undoLastPageHisotry copies that snapshot back until a push, reset or
 * clear drops it.
 */
#include "History.h"

#include <algorithm>

#include "appManager/event/AppEventContent.h"
#include "contents/Contents.h"
#include "contents/LinkData.h"
#include "runtime/system/Log.h"

std::optional<std::vector<rt::Ref<LinkData>>> History::history;
std::optional<std::vector<rt::Ref<LinkData>>> History::lastPopedHistory;

void History::pushHistory(const rt::Ref<LinkData>& link) {
    lastPopedHistory.reset();
    rt::trace(QStringLiteral("Yes, the history is changing"));
    resetHistory();
    auto& stack = *history;
    const int level = link->level;
    if (level == -2) {
        rt::trace(QStringLiteral("current page replaced with last page level"));
        if (!stack.empty()) stack.pop_back();
    } else if (level >= 0) {
        // Level 2 on four entries keeps indexes 0 and 1, so the link lands at index 2; a shorter
        // stack is not padded.
        if (size_t(level) < stack.size()) stack.resize(size_t(level));
    } else if (level < -2) {
        // Level -3 on five entries leaves two before the push. Widening before the negation keeps
        // the lowest int from overflowing, and min keeps the subtraction from wrapping below zero.
        const size_t drop = std::min(stack.size(), size_t(-qint64(level)));
        stack.resize(stack.size() - drop);
    }
    stack.push_back(link);
}

void History::resetHistory() {
    if (!history) reset();
}

void History::reset() {
    history = std::vector<rt::Ref<LinkData>>{Contents::homeLink()};
    lastPopedHistory.reset();
}

bool History::backAvailable() { return history && history->size() > 1; }

unsigned History::length() { return history ? unsigned(history->size()) : 0; }

rt::Ref<AppEventContent> History::lastPage() {
    resetHistory();
    lastPopedHistory = *history;
    rt::Ref<AppEventContent> back;
    if (history->size() >= 2) {
        history->pop_back();
        back = rt::make<AppEventContent>(history->back(), true, false);
    } else {
        back = rt::make<AppEventContent>(Contents::homeLink(), true, false);
    }
    back->backStep = true;
    return back;
}

bool History::undoLastPageHisotry() {
    if (!lastPopedHistory) return false;
    // The snapshot stays set, so a second undo gives the same stack.
    history = *lastPopedHistory;
    return true;
}

void History::clear() {
    history.reset();
    lastPopedHistory.reset();
}
