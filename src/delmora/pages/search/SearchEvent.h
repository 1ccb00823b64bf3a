#pragma once
// A page of search results, sent up from the search form that asked for it.
#include "runtime/core/Array.h"
#include "runtime/events/Event.h"

class SearchEvent : public rt::Event {
    RT_OBJECT("delmora.pages.search::SearchEvent")
public:
    static inline const QString NEW_LIST_RECEIVED = QStringLiteral("NEW_LIST_RECEIVED");

    /// Always bubbles; keeps a copy of the letters (InboxModel).
    SearchEvent(const QString& type, const rt::Ref<rt::Vector>& mails, unsigned itemCount, unsigned pageIndex);

    rt::Ref<rt::Vector> mails;
    /// All the letters the server found, of every page.
    unsigned itemCount;
    /// The page these letters are.
    unsigned pageIndex;

    rt::Ref<rt::Event> clone() const override;
};
