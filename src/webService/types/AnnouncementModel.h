#pragma once
// An announcement of the organisation.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"
#include "runtime/lang/Date.h"

class AnnouncementModel : public rt::Object {
    RT_OBJECT("webService.types::AnnouncementModel")
public:
    AnnouncementModel() = default;

    int AnnouncementId = 0;
    QString Body;
    QString Brief;
    QString ImageUrl;
    rt::Ref<rt::Date> StartDate;
    QString StartDateStandard;
    QString Title;

    const rt::FieldTable* fieldTable() const override;
};
