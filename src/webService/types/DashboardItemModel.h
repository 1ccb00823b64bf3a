#pragma once
// A counter of the workbench.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class DashboardItemModel : public rt::Object {
    RT_OBJECT("webService.types::DashboardItemModel")
public:
    DashboardItemModel() = default;

    unsigned ImageIndex = 0;
    QString Name;
    unsigned Value = 0;

    const rt::FieldTable* fieldTable() const override;
};
