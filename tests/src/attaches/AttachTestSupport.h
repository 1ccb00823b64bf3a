#pragma once
// What the attachment tests share: letters of the demo user on the stand-in server (a new draft
// of its own, the demo letter that came with a photograph, a scanned form, a report and a text),
// files put on a letter straight through the service, the rows a list shows, the small pop-up's
// buttons, and files put where the in-app file browser finds them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "Lang.h"
#include "Layout/DynamicLinks.h"
#include "PopMenu2.h"
#include "delmora/pages/attaches/AttachItem.h"
#include "delmora/pages/attaches/MailAttaches.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "runtime/storage/ByteArray.h"
#include "src/support/SoapTestSupport.h"
#include "support/PopupTestSupport.h"
#include "support/RootTestSupport.h"
#include "webService/types/FileModel.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterAttachmentModel.h"
#include "webService/types/LetterDetailModel.h"
#include "webService/types/LetterModel.h"
#include "webService/webCallers/AddLetterAttach.h"
#include "webService/webCallers/GetInboxByFolderReq.h"
#include "webService/webCallers/GetLetterAttach.h"
#include "webService/webCallers/SaveLetterReq.h"

namespace attachtest {

inline QString t(const char* key) { return Lang::t(QLatin1String(key)); }

/// A new draft of the signed-in position, without attachments; its code.
inline QString newDraft(const QString& subject = QStringLiteral("پیش‌نویس آزمایشی پیوست‌ها")) {
    auto letter = rt::make<LetterDetailModel>();
    letter->Letter->Subject = subject;
    letter->Letter->LetterTemplateId = rt::Value(-1);
    auto save = rt::make<SaveLetterReq>();
    EXPECT_TRUE(soaptest::run(*save, [&] { save->load(letter, false, false); }));
    return save->data ? save->data->Letter->LetterCode : QString();
}

/// Puts a file on a letter through the service.
inline void attach(const QString& code, const QString& name, const QString& extension, const QByteArray& bytes) {
    auto file = rt::make<FileModel>();
    file->Name = name;
    file->Extension = extension;
    file->Content = rt::make<rt::ByteArray>(bytes);
    auto add = rt::make<AddLetterAttach>();
    EXPECT_TRUE(soaptest::run(*add, [&] { add->load(rt::Value(code), file); })) << name.toStdString();
}

/// The letter's attachments as the server lists them.
inline std::vector<rt::Ref<LetterAttachmentModel>> attachmentsOf(const QString& code) {
    auto list = rt::make<GetLetterAttach>(false, false);
    std::vector<rt::Ref<LetterAttachmentModel>> out;
    if (!soaptest::run(*list, [&] { list->load(code); })) return out;
    for (const rt::Value& a : list->data->items()) out.push_back(a.ref<LetterAttachmentModel>());
    return out;
}

/// The demo letter in the inbox that came with a photograph, a scanned form, a report and a text.
inline QString phoneLetter() {
    auto box = rt::make<GetInboxByFolderReq>(false, false);
    if (!soaptest::run(*box, [&] { box->load(rt::Value::null(), rt::Value(0), rt::Value(1000)); })) return QString();
    for (const rt::Value& row : box->data->items())
        if (row.as<InboxModel>()->Subject == QStringLiteral("گزارش بازدید از انبار مرکزی و تحویل تجهیزات"))
            return row.as<InboxModel>()->LetterCode;
    ADD_FAILURE() << "no demo letter with the four attachments";
    return QString();
}

/// The rows a list has made, in order.
inline std::vector<AttachItem*> rowsOf(const DynamicLinks& list) {
    std::vector<AttachItem*> out;
    for (const auto& item : list.linksInterfaceStorage)
        if (auto* row = dynamic_cast<AttachItem*>(item.get())) out.push_back(row);
    return out;
}

/// The row of the attachment with that name; null when none shows it.
inline AttachItem* rowNamed(const DynamicLinks& list, const QString& name) {
    for (AttachItem* row : rowsOf(list))
        if (row->AttachModel && row->AttachModel->FileName == name) return row;
    return nullptr;
}

/// The small pop-up's main text as given (before shaping); empty when it is closed.
inline QString smallPopUpText() {
    auto window = PopMenu2::ME2.lock();
    if (!window || !PopMenu2::isOpen() || !window->cashedContents) return QString();
    return window->cashedContents->mainTXT;
}

/// Lets the small pop-up open and taps its button with that caption (its answer runs at once).
inline void chooseInSmallPopUp(const QString& caption) {
    roottest::tick(12);
    auto window = PopMenu2::ME2.lock();
    ASSERT_TRUE(window && PopMenu2::isOpen()) << "the small pop-up is closed";
    PopButton* button = poptest::buttonTitled(*window->myContent, caption);
    ASSERT_TRUE(button) << "no button " << caption.toStdString();
    roottest::tap(button);
}

/// Writes a file where the in-app file browser starts (its folder "FileManager").
inline void putInFileBrowser(const QString& base, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(base);
    QFile f(base + u'/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace attachtest
