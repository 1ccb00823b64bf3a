/*
 * Gives each message its id on construction, before anything is sent.
 */
#include "runtime/net/soap/AbstractMessage.h"

#include <QUuid>

namespace rt {

AbstractMessage::AbstractMessage() : messageId(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()) {}

}  // namespace rt
