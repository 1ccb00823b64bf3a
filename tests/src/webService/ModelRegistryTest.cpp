// The server's data models and the page records are made by name: typed JSON copies them and
// refills their typed lists, AMF 3 reads them back as themselves, and the page engine finds
// classes by their qualified names.
#include <gtest/gtest.h>

#include "Tolvar/Obj.h"
#include "Tolvar/TestScopes.h"
#include "com/quorvapp/JSONParser.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/ClassRegistry.h"
#include "support/QStringPrinter.h"
#include "support/ValueText.h"
#include "webService/types/LetterDetailModel.h"

namespace {

// Makes the data models and page records from their qualified names, then sends a filled letter
// through AMF 3 and through typed JSON and examines what comes back. Both round trips start from
// sampleLetter and must rebuild nested records and list elements as their own classes, which the
// typed casts check. The JSON test also changes the copy to show that it shares nothing with the
// source.
TEST(ModelRegistry, EveryModelAndRecordIsMadeByItsQualifiedName) {
    const char* models[] = {
        "AdvancedSearchModel", "AnnouncementModel", "ArchiveModel", "ClientConfigurationModel",
        "DashboardItemModel", "EmployeePositionModel", "EmployeePositionSignatureModel", "FastCommandModel",
        "FastSignatureModel", "FileModel", "Folder", "FolderCount",
        "GetConfidentialTypeList", "GetLetterBodyRequestStatus", "GetLetterReferSendType", "InboxModel",
        "LetterAttachmentModel", "LetterBodyModel", "LetterDetailModel", "LetterFolderModel",
        "LetterModel", "LetterPersonModel", "LetterReceiverModel", "LetterReferDetailModel",
        "LetterRelationModel", "LetterTemplateModel", "NotifyModel", "NotifyReceiverModel",
        "ReservedReferTextModel", "ReservedSubjectModel", "SecretariatToSecretariatFormatModel", "SignIn",
    };
    QStringList names;
    for (const char* m : models) names << QStringLiteral("webService.types.") + QLatin1String(m);
    // Guards the list itself: a model dropped from it by mistake fails here instead of going
    // unchecked.
    ASSERT_EQ(names.size(), 32);
    // These four live outside the models' package, so they are added with full names after the
    // count, making 36.
    names << u"contents.PageData"_qs << u"contents.LinkData"_qs << u"contents.ImageData"_qs << u"DateManager.DateShamsi"_qs;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const rt::ClassInfo* info = Obj::generateClass(name);
        // An unknown name ends the whole test here, so the names after it are not tried.
        ASSERT_NE(info, nullptr);
        rt::Ref<rt::Object> made = info->create();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->className(), rt::ClassRegistry::qualified(name));
        // Closes the circle from name to class to object and back: the very same ClassInfo must be
        // found, not an equal one.
        EXPECT_EQ(Obj::getObjectClass(rt::Value(made)), info);
    }
}

// A letter with a nested record, typed lists of receivers and bodies, dates and bytes.
rt::Ref<LetterDetailModel> sampleLetter() {
    auto letter = rt::make<LetterDetailModel>();
    // Letter, its LetterDate and the Receiver list are used without being set, so a new
    // LetterDetailModel has to come with them already made.
    letter->Letter->Subject = u"درخواست مرخصی"_qs;
    letter->Letter->LetterTemplateId = rt::Value(3);
    letter->Letter->LetterDate->setTime(rt::Date::UTC(2024, 2, 5, 5, 37, 3));
    // Two receivers, so that the tests can check the order and an element beyond the first.
    for (const char* name : {"اول", "دوم"}) {
        auto receiver = rt::make<LetterReceiverModel>();
        receiver->ContactName = QString::fromUtf8(name);
        receiver->AnswerDate = rt::Date::fromTime(rt::Date::UTC(2024, 3, 1));
        receiver->EmployeePositionId = rt::Value(17);
        letter->Receiver->push(rt::Value(receiver));
    }
    letter->SyncBodies = true;
    return letter;
}

TEST(ModelRegistry, ATypedModelComesBackAsItselfThroughAmf3) {
    auto letter = sampleLetter();
    auto body = rt::make<LetterBodyModel>();
    body->FileName = u"body.html"_qs;
    // The length is given because the first byte is zero and would otherwise end the data at once.
    // 0xfe never occurs in UTF-8, so the bytes cannot survive by being treated as text.
    body->FileImage = rt::ByteArray::fromBytes(QByteArray("\x00\x01\xfe", 3));
    letter->Bodies->push(rt::Value(body));

    auto bytes = rt::make<rt::ByteArray>();
    bytes->writeObject(rt::Value(letter));
    // Writing leaves the position at the end, so reading must start again from zero.
    bytes->setPosition(0);
    auto back = bytes->readObject().ref<LetterDetailModel>();
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->Letter);
    // The list must keep its own class too, not just hold elements of the right one.
    EXPECT_EQ(back->Receiver->className(), letter->Receiver->className());
    ASSERT_EQ(back->Receiver->length(), 2);
    EXPECT_NE(back->Receiver->at(1).as<LetterReceiverModel>(), nullptr);
    EXPECT_NE(back->Bodies->at(0).as<LetterBodyModel>(), nullptr);
    // Compares the whole letter as text, which covers the fields not checked one by one above.
    EXPECT_EQ(testenv::show(rt::Value(back)), testenv::show(rt::Value(letter)));
}

TEST(ModelRegistry, TypedJsonCopiesAModelAndRefillsItsTypedLists) {
    // Fixes the time zone for this test, so that dates do not depend on the machine it runs on.
    ZoneScope zone("Asia/Tehran");
    auto letter = sampleLetter();
    auto copy = JSONParser::makeCopy(rt::Value(letter)).ref<LetterDetailModel>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), letter.get());
    EXPECT_EQ(JSONParser::stringify(rt::Value(copy)), JSONParser::stringify(rt::Value(letter)));
    ASSERT_EQ(copy->Receiver->length(), 2);
    // A plain pointer into the copy's list, usable as long as the copy holds that element.
    auto* second = copy->Receiver->at(1).as<LetterReceiverModel>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ContactName, u"دوم"_qs);
    EXPECT_EQ(second->AnswerDate->time(), rt::Date::UTC(2024, 3, 1));
    EXPECT_EQ(copy->Letter->Subject, u"درخواست مرخصی"_qs);

    // Equal content could also come from shared objects. Changing a list element and a nested date
    // in the copy, and finding the source as it was, shows the copy goes all the way down.
    second->ContactName = u"changed"_qs;
    copy->Letter->LetterDate->setTime(0);
    EXPECT_EQ(letter->Receiver->at(1).as<LetterReceiverModel>()->ContactName, u"دوم"_qs);
    EXPECT_EQ(letter->Letter->LetterDate->time(), rt::Date::UTC(2024, 2, 5, 5, 37, 3));
}

}  // namespace
