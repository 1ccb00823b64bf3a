/*
 * Copies the letters into a vector of its own, so a null list gives an empty page rather than a
 * null one.
 */
#include "SearchEvent.h"

SearchEvent::SearchEvent(const QString& type, const rt::Ref<rt::Vector>& list, unsigned count, unsigned page)
    : rt::Event(type, true), mails(rt::make<rt::Vector>()), itemCount(count), pageIndex(page) {
    if (list)
        for (const rt::Value& v : list->items()) mails->push(v);
}

rt::Ref<rt::Event> SearchEvent::clone() const { return rt::make<SearchEvent>(type(), mails, itemCount, pageIndex); }
