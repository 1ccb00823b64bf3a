#pragma once
// Whole text files in UTF-8: the content registry and the configuration read their files with it.
#include <QString>

#include "runtime/core/Ref.h"

namespace rt {
class File;
}

class TextFile {
public:
    /// The whole content of the file as text; "" (and a log line naming the file) when it does
    /// not exist.
    static QString load(const rt::Ref<rt::File>& file);
    /// Writes the text as the file's whole content.
    static void save(const rt::Ref<rt::File>& file, const QString& text);
};
