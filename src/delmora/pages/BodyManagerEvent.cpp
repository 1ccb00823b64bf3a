/*
 * Turns raw progress into a whole percentage and derives the load address from the file; a clone
 * goes through the same constructor.
 */
#include "delmora/pages/BodyManagerEvent.h"

#include <algorithm>
#include <cmath>

#include "DevicePrefrence.h"
#include "runtime/storage/File.h"

BodyManagerEvent::BodyManagerEvent(rt::Ref<rt::File> file, QString errorText, double progress)
    : rt::Event(BODY_EVENT, false, false), pdfFile(std::move(file)), errorText(std::move(errorText)) {
    // A progress the server could not tell (NaN) counts as none.
    precent = std::isnan(progress) ? 0 : std::min(100.0, std::max(0.0, std::floor(progress)));
    // The member is tested because the parameter has already been moved from.
    if (pdfFile) url = DevicePrefrence::isItPC() ? pdfFile->nativePath() : pdfFile->url();
}

rt::Ref<rt::Event> BodyManagerEvent::clone() const {
    // The address is derived again from the file.
    auto copy = rt::make<BodyManagerEvent>(pdfFile, errorText, precent);
    return copy;
}
