#pragma once
// A whole letter: its own fields, bodies, receivers, attachments and relations. The lists
// cannot be filled by the reply parser; the letter operations fill them element by element.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"
#include "webService/types/LetterAttachmentModel.h"
#include "webService/types/LetterBodyModel.h"
#include "webService/types/LetterModel.h"
#include "webService/types/LetterReceiverModel.h"
#include "webService/types/LetterRelationModel.h"

class LetterDetailModel : public rt::Object {
    RT_OBJECT("webService.types::LetterDetailModel")
public:
    LetterDetailModel() = default;

    rt::Ref<rt::Vector> Attachments;
    rt::Ref<rt::Vector> Bodies = rt::make<rt::Vector>(LetterBodyModel::staticClassName());
    rt::Ref<rt::Vector> FirstReceiver = rt::make<rt::Vector>(LetterReceiverModel::staticClassName());
    rt::Ref<LetterModel> Letter = rt::make<LetterModel>();
    rt::Ref<rt::Vector> Receiver = rt::make<rt::Vector>(LetterReceiverModel::staticClassName());
    rt::Ref<rt::Vector> Relations;
    bool SyncFirstReceiver = false;
    bool SyncRelations = false;
    bool SyncBodies = false;
    bool SyncAttachments = false;

    const rt::FieldTable* fieldTable() const override;
};
