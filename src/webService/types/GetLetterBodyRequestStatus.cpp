/*
 * Exposes the state of a letter body request by name: progress, error text and download address.
 */
#include "webService/types/GetLetterBodyRequestStatus.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(GetLetterBodyRequestStatus, "webService.types::GetLetterBodyRequestStatus", "")

const rt::FieldTable* GetLetterBodyRequestStatus::fieldTable() const {
    // Percent starts as NaN, so a test such as Percent < 100 is false until a number has been
    // stored.
    static const rt::FieldTable table = rt::Fields<GetLetterBodyRequestStatus>(staticClassName())
        .field("CanDownload", &GetLetterBodyRequestStatus::CanDownload)
        .field("Error", &GetLetterBodyRequestStatus::Error)
        .field("Percent", &GetLetterBodyRequestStatus::Percent)
        .field("Url", &GetLetterBodyRequestStatus::Url);
    return &table;
}
