#pragma once
// The position's one-tap archive commands. Kept for five minutes from the caller's creation.
#include "webService/webCallers/WebServiceCaller.h"

class GetEmployeePositionFastArchive : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetEmployeePositionFastArchive")
public:
    /// The letter relation kinds the first argument of load takes.
    static inline const QString LetterRelationTypeKinds_None = QStringLiteral("None");
    static inline const QString LetterRelationTypeKinds_Inbox = QStringLiteral("Inbox");
    static inline const QString LetterRelationTypeKinds_SentItem = QStringLiteral("SentItem");
    static inline const QString LetterRelationTypeKinds_DeletedInbox = QStringLiteral("DeletedInbox");
    static inline const QString LetterRelationTypeKinds_Draft = QStringLiteral("Draft");
    static inline const QString LetterRelationTypeKinds_Follow = QStringLiteral("Follow");
    static inline const QString LetterRelationTypeKinds_Action = QStringLiteral("Action");
    static inline const QString LetterRelationTypeKinds_Search = QStringLiteral("Search");

    explicit GetEmployeePositionFastArchive(bool offlineDataIsOK = true, bool justLoadOffline = true);

    /// Vector of FastCommandModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& relationKind = QStringLiteral("None"), bool first = true, bool second = true);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
