#pragma once
// Test operations of the fast referrals.
#include <optional>

#include "HandlerKit.h"

namespace office {

class ReferTestHandlers {
public:
    /// "TestFastRefers"(listMode, failingSends): from then on the fast-referral list of every
    /// position answers as it is ("normal"), with no fast referral ("empty") or as an unreachable
    /// server does ("failing"); and the next `failingSends` fast-referral sends fail as an
    /// unreachable server does, each one counted off, before sends go through again.
    static void addTestOperations(HandlerMap& handlers, OfficeStore& store);
    /// What the fast-referral list answers in place of the list, when something else.
    static std::optional<Answer> fastReferList(OfficeStore& store);
    /// The failure a fast-referral send answers with while failures are owed; counts one off.
    static std::optional<Answer> fastReferSend(OfficeStore& store);
};

}  // namespace office
