#pragma once
// Acting on letters: delete, archive, personal archive, the fast commands (archive, signature,
// referral), referral with its receivers and pen or typed texts, reply receivers, the contacts
// a referral or letter may go to, and the stored referral texts.
#include "HandlerKit.h"

namespace office {

class LetterActionHandlers {
public:
    /// Pen drawings of referrals are kept under `filesDir`/pens.
    static void add(HandlerMap& handlers, OfficeStore& store, const QString& filesDir);
};

}  // namespace office
