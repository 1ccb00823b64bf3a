/*
 * Lets the organisation's names, logo address and version number be filled in by property name.
 */
#include "webService/types/ClientConfigurationModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(ClientConfigurationModel, "webService.types::ClientConfigurationModel", "")

const rt::FieldTable* ClientConfigurationModel::fieldTable() const {
    // WebOfficeVersion is an integer that starts at 0, so 0 is also what an unfilled object
    // reports.
    static const rt::FieldTable table = rt::Fields<ClientConfigurationModel>(staticClassName())
        .field("CompanyLatinName", &ClientConfigurationModel::CompanyLatinName)
        .field("CompanyLogoUrl", &ClientConfigurationModel::CompanyLogoUrl)
        .field("CompanyName", &ClientConfigurationModel::CompanyName)
        .field("WebOfficeVersion", &ClientConfigurationModel::WebOfficeVersion);
    return &table;
}
