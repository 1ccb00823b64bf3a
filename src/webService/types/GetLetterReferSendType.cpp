#include "webService/types/GetLetterReferSendType.h"

const rt::FieldTable* GetLetterReferSendType::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<GetLetterReferSendType>(staticClassName())
        .field("AnswerTimeInMin", &GetLetterReferSendType::AnswerTimeInMin)
        .field("LetterReferSendTypeId", &GetLetterReferSendType::LetterReferSendTypeId)
        .field("Name", &GetLetterReferSendType::Name);
    return &table;
}
