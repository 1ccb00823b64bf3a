#pragma once
// Writing letters: the whole letter (detail), save and send, what the composer offers (templates
// and their pictures, case folders, signatures, secretariat formats, confidentiality and letter
// types, stored subjects, senders) and attachments (list, add, remove).
#include "HandlerKit.h"

namespace office {

class ComposerHandlers {
public:
    /// Attachment files are kept under `filesDir`/attachments; template pictures are read from it.
    static void add(HandlerMap& handlers, OfficeStore& store, const QString& filesDir);
};

}  // namespace office
