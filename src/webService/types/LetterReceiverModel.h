#pragma once
// One receiver of a referral or a letter. A placeholder receiver of the referral form (`_fakeRefer`)
// is never sent.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"
#include "runtime/display/BitmapData.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "Constants.h"

class LinkData;

class LetterReceiverModel : public rt::Object {
    RT_OBJECT("webService.types::LetterReceiverModel")
public:
    explicit LetterReceiverModel(bool fakeRefer = false);

    int contentId = -1;
    rt::Ref<rt::Date> AnswerDate;
    QString Code;
    QString ContactName;
    rt::Value ContactPositionId = rt::Value::null();
    QString CopyTypeKind = Constants::copy_type_orginal_id;
    rt::Value DepartmentId = rt::Value::null();
    rt::Value EmployeePositionId = rt::Value::null();
    rt::Value EmployeePositionRecieverGroupId = rt::Value::null();
    bool HideAttachment = false;
    int Id = 0;
    bool IsConfidential = false;
    int LetterId = 0;
    unsigned LetterReferSendTypeId = 0;
    QString LetterReferSendTypeName = QStringLiteral("عادی");
    rt::Value LetterReferTypeId = rt::Value::null();
    QString LetterReferTypeName;
    rt::Ref<rt::ByteArray> PenReferContent;
    QString PenTypeKind = Constants::pen_none;
    QString ReferText = QStringLiteral("");
    rt::Ref<rt::Date> SendDate;
    QString SendDateStandard;
    /// The client's copy of the drawn referral text.
    rt::Ref<rt::BitmapData> _penRefferBitmap;
    QString _imageURL;
    bool _fakeRefer = false;

    /// The list item of the referral form that shows this receiver; none for a placeholder.
    rt::Ref<LinkData> linkData();
    QString getImage() const { return _imageURL; }
    void setImage(const QString& url) { _imageURL = url; }
    int getContentId() const { return contentId; }
    void setContentId(unsigned id) { contentId = int(id); }
    bool isFake() const { return _fakeRefer; }
    /// Keeps a copy of the drawing on a white background and its JPEG (quality 100) as the
    /// referral's pen content.
    void setPenRefferContent(const rt::BitmapData& pen);
    rt::Ref<rt::BitmapData> getPenRefferContent() const { return _penRefferBitmap; }
    /// Takes the referral's settings of another receiver: copy type, answer date, text or drawing,
    /// confidentiality, send type and referral type (who receives stays).
    void takeReferSettingsOf(const LetterReceiverModel& other);

    const rt::FieldTable* fieldTable() const override;
};
