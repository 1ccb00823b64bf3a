#pragma once
// What loading, saving and sending a letter share: the letter as it goes on the wire, and the
// whole letter read back from the server's record of it.
#include "runtime/core/Array.h"

class LetterDetailModel;

class LetterRecord {
public:
    /// A copy of the letter's data only (Obj::createReadAbleObject: plain objects, its lists as
    /// plain arrays), with a template id below 0 (no template) sent as null. The letter itself is
    /// left as it is.
    static rt::Value forSending(const LetterDetailModel& letter);
    /// What saving and sending a letter both send: the ticket, the position, the letter as above
    /// (null without one), then `first` and `followUp`.
    static rt::Args requestArguments(const rt::Ref<LetterDetailModel>& letter, bool first, bool followUp);
    /// The letter, its bodies, receivers, attachments and relations from the reply's record.
    /// Throws when the reply holds no record.
    static rt::Ref<LetterDetailModel> read(const rt::Ref<rt::Array>& reply);
};
