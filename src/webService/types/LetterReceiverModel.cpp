/*
 * Describes one receiver to the generic field code, wraps it as an item for the referral form and
 * holds its referral settings. A pen drawing is kept twice, as a bitmap and as the JPEG bytes made
 * from it; setPenRefferContent sets the two together and takeReferSettingsOf copies them together.
 * The placeholder flag is given at construction and makes linkData return nothing.
 */
#include "webService/types/LetterReceiverModel.h"

#include "contents/LinkData.h"
#include "runtime/display/JPEGEncoderOptions.h"
#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(LetterReceiverModel, "webService.types::LetterReceiverModel", "")

const rt::FieldTable* LetterReceiverModel::fieldTable() const {
    // The last three rows are members whose names start with an underscore; they can be reached by
    // name just like the others.
    static const rt::FieldTable table = rt::Fields<LetterReceiverModel>(staticClassName())
        .field("contentId", &LetterReceiverModel::contentId)
        .field("AnswerDate", &LetterReceiverModel::AnswerDate)
        .field("Code", &LetterReceiverModel::Code)
        .field("ContactName", &LetterReceiverModel::ContactName)
        .field("ContactPositionId", &LetterReceiverModel::ContactPositionId)
        .field("CopyTypeKind", &LetterReceiverModel::CopyTypeKind)
        .field("DepartmentId", &LetterReceiverModel::DepartmentId)
        .field("EmployeePositionId", &LetterReceiverModel::EmployeePositionId)
        .field("EmployeePositionRecieverGroupId", &LetterReceiverModel::EmployeePositionRecieverGroupId)
        .field("HideAttachment", &LetterReceiverModel::HideAttachment)
        .field("Id", &LetterReceiverModel::Id)
        .field("IsConfidential", &LetterReceiverModel::IsConfidential)
        .field("LetterId", &LetterReceiverModel::LetterId)
        .field("LetterReferSendTypeId", &LetterReceiverModel::LetterReferSendTypeId)
        .field("LetterReferSendTypeName", &LetterReceiverModel::LetterReferSendTypeName)
        .field("LetterReferTypeId", &LetterReceiverModel::LetterReferTypeId)
        .field("LetterReferTypeName", &LetterReceiverModel::LetterReferTypeName)
        .field("PenReferContent", &LetterReceiverModel::PenReferContent)
        .field("PenTypeKind", &LetterReceiverModel::PenTypeKind)
        .field("ReferText", &LetterReceiverModel::ReferText)
        .field("SendDate", &LetterReceiverModel::SendDate)
        .field("SendDateStandard", &LetterReceiverModel::SendDateStandard)
        .field("_penRefferBitmap", &LetterReceiverModel::_penRefferBitmap)
        .field("_imageURL", &LetterReceiverModel::_imageURL)
        .field("_fakeRefer", &LetterReceiverModel::_fakeRefer);
    return &table;
}

LetterReceiverModel::LetterReceiverModel(bool fakeRefer) : _fakeRefer(fakeRefer) {}

rt::Ref<LinkData> LetterReceiverModel::linkData() {
    // A placeholder has no list item, so callers must allow for an empty reference.
    if (_fakeRefer) return {};
    auto link = rt::make<LinkData>();
    // The item is handed a pointer to this receiver, not a copy of its fields.
    link->dynamicData = rt::Value(this);
    return link;
}

void LetterReceiverModel::setPenRefferContent(const rt::BitmapData& pen) {
    if (PenReferContent) PenReferContent->clear();
    // The drawing travels as a JPEG, which has no transparency: it is drawn on white first.
    _penRefferBitmap = rt::make<rt::BitmapData>(pen.width(), pen.height(), false, 0xFFFFFF);
    // Transparent parts of the pen image let the white background show. Drawing has to come before
    // encoding, which would otherwise produce a blank white picture.
    _penRefferBitmap->draw(&pen);
    // Encodes the whole bitmap. PenTypeKind and ReferText are not touched here, so a caller that
    // switches between typed and drawn text sets them itself.
    PenReferContent = rt::ByteArray::fromBytes(_penRefferBitmap->encode(_penRefferBitmap->rect(), rt::JPEGEncoderOptions(100)));
}

// Values are taken even when they are null or empty, replacing what was here. HideAttachment and
// _fakeRefer stay as they were, so taking settings from a placeholder does not turn a real
// receiver into one.
void LetterReceiverModel::takeReferSettingsOf(const LetterReceiverModel& other) {
    CopyTypeKind = other.CopyTypeKind;
    AnswerDate = other.AnswerDate;
    // Only the references are copied, here and on the next line: both receivers then share one
    // byte array and one bitmap.
    PenReferContent = other.PenReferContent;
    _penRefferBitmap = other._penRefferBitmap;
    PenTypeKind = other.PenTypeKind;
    ReferText = other.ReferText;
    IsConfidential = other.IsConfidential;
    LetterReferSendTypeId = other.LetterReferSendTypeId;
    LetterReferSendTypeName = other.LetterReferSendTypeName;
    LetterReferTypeId = other.LetterReferTypeId;
    LetterReferTypeName = other.LetterReferTypeName;
}
