/*
 * Passes a page position and a filled-in search form to the shared letter paging of
 * LetterPageCaller, marked as a search.
 */
#include "webService/webCallers/AdvancedSearchInbox.h"

AdvancedSearchInbox::AdvancedSearchInbox()
    : LetterPageCaller(QStringLiteral("AdvancedSearchInbox"), false, false, Source::Search) {}

void AdvancedSearchInbox::load(unsigned pageIndex, unsigned pageSize, const rt::Ref<AdvancedSearchModel>& query) {
    loadPage({rt::Value(pageIndex), rt::Value(pageSize), rt::Value(query)});
}
