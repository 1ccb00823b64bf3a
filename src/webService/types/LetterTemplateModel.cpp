/*
 * Names the members of a letter template, so that generic code can reach them by text.
 */
#include "webService/types/LetterTemplateModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(LetterTemplateModel, "webService.types::LetterTemplateModel", "")

const rt::FieldTable* LetterTemplateModel::fieldTable() const {
    // C++ runs this initialiser once, even when several threads arrive together, so each call
    // returns the same pointer, which stays valid until the program ends.
    static const rt::FieldTable table = rt::Fields<LetterTemplateModel>(staticClassName())
        .field("Editable", &LetterTemplateModel::Editable)
        .field("LetterFolderId", &LetterTemplateModel::LetterFolderId)
        .field("LetterTemplateId", &LetterTemplateModel::LetterTemplateId)
        .field("Name", &LetterTemplateModel::Name)
        .field("OrderNumber", &LetterTemplateModel::OrderNumber)
        .field("SecretariatToSecretariatFormatId", &LetterTemplateModel::SecretariatToSecretariatFormatId)
        .field("TemplateType", &LetterTemplateModel::TemplateType);
    return &table;
}
