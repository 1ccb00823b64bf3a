#pragma once
// Letters of a box as the benchmarks fill it: every fifth flagged, every third with attachments,
// every other unread.
#include <QString>

#include "runtime/core/Ref.h"
#include "webService/types/InboxModel.h"

namespace benchapp {

inline rt::Ref<InboxModel> letter(int i) {
    auto m = rt::make<InboxModel>();
    m->Subject = QStringLiteral("گزارش عملکرد سه ماه گذشتهٔ واحد %1").arg(i);
    m->LetterId = unsigned(5000 + i);
    m->LetterCode = QString::number(5000 + i);
    m->LetterNumber = QStringLiteral("1405/11/%1").arg(i);
    m->ReferContactNameSender = QStringLiteral("رضا احمدی - مدیر مالی");
    m->ReceivedDateTimeStandard = QStringLiteral("1405/10/02 14:30");
    m->IsFlagged = i % 5 == 0;
    m->HasAttachment = i % 3 == 0;
    m->isRed = i % 2 == 0;
    return m;
}

}  // namespace benchapp
