#pragma once
// Letter bodies as PDF: a request starts a rendering job; the job's status is polled and rises
// over several polls until the PDF is rendered and its path handed out.
#include "HandlerKit.h"

namespace office {

class LetterBodyHandlers {
public:
    /// Rendered PDFs are kept under `filesDir`/bodies.
    static void add(HandlerMap& handlers, OfficeStore& store, const QString& filesDir);
    /// "TestBodyRendering"(mode): how the server renders from then on, for the tests of the
    /// client's waiting and failing: "normal", "endless" (the progress never ends), "failing"
    /// (every job ends in an error), "noJob" (requests answer the all-zero job id) or "notPdf"
    /// (the handed-out file is a web page, not a PDF).
    /// "TestReferralHistory"(count): a new letter of the calling position that it referred
    /// `count` times; answers the letter's code.
    static void addTestOperations(HandlerMap& handlers, OfficeStore& store);
};

}  // namespace office
