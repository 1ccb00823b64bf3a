#pragma once
// Letter bodies as PDF: a request starts a rendering job; the job's status is polled and rises
// over several polls until the PDF is rendered and its path handed out.
#include "HandlerKit.h"

namespace office {

class LetterBodyHandlers {
public:
    /// Rendered PDFs are kept under `filesDir`/bodies.
    static void add(HandlerMap& handlers, OfficeStore& store, const QString& filesDir);
};

}  // namespace office
