/*
 * Registers the format model and ties its three members, a flag, a name and a numeric id, to their
 * wire names.
 */
#include "webService/types/SecretariatToSecretariatFormatModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(SecretariatToSecretariatFormatModel, "webService.types::SecretariatToSecretariatFormatModel", "")

const rt::FieldTable* SecretariatToSecretariatFormatModel::fieldTable() const {
    // Each entry pairs a wire name with a member pointer, so renaming a member must leave the
    // quoted string as it is.
    static const rt::FieldTable table = rt::Fields<SecretariatToSecretariatFormatModel>(staticClassName())
        .field("LetterFolderRequired", &SecretariatToSecretariatFormatModel::LetterFolderRequired)
        .field("Name", &SecretariatToSecretariatFormatModel::Name)
        .field("SecretariatToSecretariatFormatId", &SecretariatToSecretariatFormatModel::SecretariatToSecretariatFormatId);
    return &table;
}
