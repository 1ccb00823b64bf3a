/*
 * Gives the result event's text form, with an empty message id without a token.
 */
#include "runtime/net/soap/ResultEvent.h"

namespace rt {

QString ResultEvent::toString() const {
    return formatToString(shortClassName(),
                          {QStringLiteral("messageId=\"%1\"").arg(token ? token->message()->messageId : QString())});
}

}  // namespace rt
