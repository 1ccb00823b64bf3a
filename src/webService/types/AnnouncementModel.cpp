/*
 * Makes the parts of an announcement reachable by property name and registers the class.
 */
#include "webService/types/AnnouncementModel.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(AnnouncementModel, "webService.types::AnnouncementModel", "")

const rt::FieldTable* AnnouncementModel::fieldTable() const {
    // StartDate is a date object and StartDateStandard a separate string; neither is worked out
    // from the other here, so setting one leaves the other unchanged.
    static const rt::FieldTable table = rt::Fields<AnnouncementModel>(staticClassName())
        .field("AnnouncementId", &AnnouncementModel::AnnouncementId)
        .field("Body", &AnnouncementModel::Body)
        .field("Brief", &AnnouncementModel::Brief)
        .field("ImageUrl", &AnnouncementModel::ImageUrl)
        .field("StartDate", &AnnouncementModel::StartDate)
        .field("StartDateStandard", &AnnouncementModel::StartDateStandard)
        .field("Title", &AnnouncementModel::Title);
    return &table;
}
