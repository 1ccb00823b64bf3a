#pragma once
// The letter actions that belong to the referral, reminder and fax flows: the letter pages call
// them through these functions, which the application sets when it starts (DelmoraMain). An
// action that has none does nothing.
#include <functional>

#include "runtime/core/Ref.h"

class InboxModel;

struct LetterHooks {
    /// Refers the letter; onDone runs once the referral is sent.
    static inline std::function<void(const rt::Ref<InboxModel>&, std::function<void()> onDone)> erja;
    static inline std::function<void(const rt::Ref<InboxModel>&)> fastErja;
    /// Answers the sender, or everybody.
    static inline std::function<void(const rt::Ref<InboxModel>&, bool all)> reply;
    /// The reminder form for the letter.
    static inline std::function<void(const rt::Ref<InboxModel>&)> remindEmail;
    static inline std::function<void(const rt::Ref<InboxModel>&)> fax;
};
