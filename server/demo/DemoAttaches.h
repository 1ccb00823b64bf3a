#pragma once
// The attachments people most often send with a letter from a phone, and a letter and a draft
// that carry them: a photograph (JPEG), a form scanned in grey (PNG), a report of several pages
// (PDF) and a plain text (UTF-8). Made here, the same every time, so the demo needs nothing from
// outside.
#include <QString>
#include <initializer_list>

#include "DemoLetters.h"

namespace office::demo {

class DemoAttaches {
public:
    /// Writes a photograph, a scanned form or a text to `file`; false for the other kinds.
    static bool write(Attachment kind, const QString& file);
    /// The name and extension of those kinds; null for the other kinds.
    static const char16_t* name(Attachment kind);
    static const char* extension(Attachment kind);

    /// A letter with one of each, and a draft with a photograph and a text.
    static const std::initializer_list<Letter>& letters();
    static const std::initializer_list<Draft>& drafts();
};

}  // namespace office::demo
