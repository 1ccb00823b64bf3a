#pragma once
// The files the demo letters carry, made here so the demo needs nothing from outside: a scanned
// signed page (JPEG), a report of several pages (PDF), a table of figures (.xlsx) and a proposed
// text (.docx), all in Persian.
#include <QString>

#include "DemoLetters.h"

namespace office::demo {

class DemoFiles {
public:
    /// Writes the demo file of that kind to `file`; `organisation` and its logo head the report.
    static bool write(Attachment kind, const QString& file, const QString& organisation, const QString& logoFile);
};

}  // namespace office::demo
