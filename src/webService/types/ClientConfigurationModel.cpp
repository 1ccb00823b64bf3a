#include "webService/types/ClientConfigurationModel.h"

const rt::FieldTable* ClientConfigurationModel::fieldTable() const {
    static const rt::FieldTable table = rt::Fields<ClientConfigurationModel>(staticClassName())
        .field("CompanyLatinName", &ClientConfigurationModel::CompanyLatinName)
        .field("CompanyLogoUrl", &ClientConfigurationModel::CompanyLogoUrl)
        .field("CompanyName", &ClientConfigurationModel::CompanyName)
        .field("WebOfficeVersion", &ClientConfigurationModel::WebOfficeVersion);
    return &table;
}
