/*
 * Does the same paging as the form search, but the third argument is plain text instead of a query
 * model.
 */
#include "webService/webCallers/AdvancedStringSearchInbox.h"

AdvancedStringSearchInbox::AdvancedStringSearchInbox()
    : LetterPageCaller(QStringLiteral("AdvancedStringSearchInbox"), false, false, Source::Search) {}

void AdvancedStringSearchInbox::load(unsigned pageIndex, unsigned pageSize, const QString& text) {
    loadPage({rt::Value(pageIndex), rt::Value(pageSize), rt::Value(text)});
}
