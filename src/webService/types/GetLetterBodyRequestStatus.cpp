#include "webService/types/GetLetterBodyRequestStatus.h"

const rt::FieldTable* GetLetterBodyRequestStatus::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<GetLetterBodyRequestStatus>(staticClassName())
        .field("CanDownload", &GetLetterBodyRequestStatus::CanDownload)
        .field("Error", &GetLetterBodyRequestStatus::Error)
        .field("Percent", &GetLetterBodyRequestStatus::Percent)
        .field("Url", &GetLetterBodyRequestStatus::Url);
    return &table;
}
