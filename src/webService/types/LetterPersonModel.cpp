/*
 * Names a contact's fields so that a reply can fill them, and turns the stored picture path into a
 * full address.
 */
#include "webService/types/LetterPersonModel.h"

#include "Constants.h"
#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(LetterPersonModel, "webService.types::LetterPersonModel", "")

const rt::FieldTable* LetterPersonModel::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<LetterPersonModel>(staticClassName())
        .field("ContactName", &LetterPersonModel::ContactName)
        .field("Code", &LetterPersonModel::Code)
        .field("PersonKind", &LetterPersonModel::PersonKind)
        .field("ContactPositionId", &LetterPersonModel::ContactPositionId)
        .field("LetterSenderCode", &LetterPersonModel::LetterSenderCode)
        .field("EmployeePositionId", &LetterPersonModel::EmployeePositionId)
        .field("EmployeePositionRecieverGroupId", &LetterPersonModel::EmployeePositionRecieverGroupId)
        .field("ContactImageUrl", &LetterPersonModel::ContactImageUrl);
    return &table;
}

// A null path and an empty one both give a null text, so a contact without a picture does not
// yield the bare server root. Otherwise root and path are joined as they stand, with no slash
// added between them. ContactImageUrl itself keeps the short path, and the address is built anew
// on each call.
QString LetterPersonModel::getSenderImage() const {
    return ContactImageUrl.isEmpty() ? QString() : Constants::serverRoot() + ContactImageUrl;
}
