/*
 * Ties a referral send type and its answer time to property names.
 */
#include "webService/types/GetLetterReferSendType.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(GetLetterReferSendType, "webService.types::GetLetterReferSendType", "")

const rt::FieldTable* GetLetterReferSendType::fieldTable() const {
    // AnswerTimeInMin is text and needs converting before any arithmetic, while
    // LetterReferSendTypeId is a double that starts as NaN.
    static const rt::FieldTable table = rt::Fields<GetLetterReferSendType>(staticClassName())
        .field("AnswerTimeInMin", &GetLetterReferSendType::AnswerTimeInMin)
        .field("LetterReferSendTypeId", &GetLetterReferSendType::LetterReferSendTypeId)
        .field("Name", &GetLetterReferSendType::Name);
    return &table;
}
