/*
 * Replaces a null message with a new one, so every token starts with an id.
 */
#include "runtime/net/soap/AsyncToken.h"

namespace rt {

AsyncToken::AsyncToken(Ref<AbstractMessage> message)
    : message_(message ? std::move(message) : make<AbstractMessage>()) {}

}  // namespace rt
