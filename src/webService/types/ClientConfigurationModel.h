#pragma once
// The organisation's settings for this client.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class ClientConfigurationModel : public rt::Object {
    RT_OBJECT("webService.types::ClientConfigurationModel")
public:
    ClientConfigurationModel() = default;

    QString CompanyLatinName;
    QString CompanyLogoUrl;
    QString CompanyName;
    int WebOfficeVersion = 0;

    const rt::FieldTable* fieldTable() const override;
};
