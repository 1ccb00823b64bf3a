/*
 * Turns hand-built reply values into typed models and compares the fields, along with what the
 * models work out from those fields afterwards, such as titles, codes and picture addresses. The
 * parsing tests go through row, which builds a reply object, and mostly parseOne, which wraps it
 * in a list, parses it and hands back the single model. Other tests create models directly and set
 * their fields without any parsing. Picture addresses depend on the global server address, so the
 * tests that read them run in a fixture that swaps it and puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Constants.h"
#include "contents/LinkData.h"
#include "runtime/core/Array.h"
#include "runtime/display/BitmapData.h"
#include "runtime/lang/Date.h"
#include "runtime/time/Clock.h"
#include "src/support/SoapTestSupport.h"
#include "webService/WebServiceParser.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/types/Folder.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterDetailModel.h"
#include "webService/types/LetterPersonModel.h"
#include "webService/types/LetterReceiverModel.h"
#include "webService/types/LetterReferDetailModel.h"
#include "webService/types/NotifyModel.h"

namespace {

// A reply object with the given properties, in order.
rt::Value row(std::initializer_list<std::pair<const char*, rt::Value>> properties) {
    auto o = rt::Object::create();
    // The name is turned into a new QString for every property, so two rows never share the
    // storage of their keys. The test about differing records builds its objects itself because it
    // needs to control that.
    for (const auto& [k, v] : properties) o->set(QString::fromLatin1(k), v);
    return rt::Value(o);
}

// The reply is wrapped in a one-element list because the parser gives an empty list for a bare
// object. The returned reference keeps the model alive after the local list is gone.
template <class T>
rt::Ref<T> parseOne(const rt::Value& reply) {
    auto list = WebServiceParser::pars<T>(rt::Value(rt::Array::of({reply})));
    EXPECT_EQ(list->length(), 1);
    return list->at(0).template ref<T>();
}

// Constants::IP is shared by the whole process, so a test that changes it must put it back.
// TearDown runs even when the test body stops at a failed assertion, which keeps the changed
// address from reaching later tests.
class ServerAddress : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Constants::IP;
        Constants::IP = QStringLiteral("office.example:8080");
    }
    void TearDown() override { Constants::IP = saved_; }

private:
    QString saved_;
};

}  // namespace

TEST(WebServiceParser, ListsBecomeModelsInOrderAndAnythingElseGivesNone) {
    // Null, an undefined value and a bare object all give an empty list rather than a null one, so
    // callers can read the length without a check.
    EXPECT_EQ(WebServiceParser::pars<NotifyModel>(rt::Value::null())->length(), 0);
    EXPECT_EQ(WebServiceParser::pars<NotifyModel>(rt::Value())->length(), 0);
    EXPECT_EQ(WebServiceParser::pars<NotifyModel>(row({{"NotifyId", rt::Value(1)}}))->length(), 0);

    // The middle element has no model but still takes its place in the result. Index 2 of the
    // reply is therefore index 2 of the list, and callers must expect null entries.
    auto list = WebServiceParser::pars<NotifyModel>(rt::Value(rt::Array::of(
        {row({{"NotifyId", rt::Value(3)}}), rt::Value(rt::Array::of({})), row({{"NotifyId", rt::Value(5)}})})));
    ASSERT_EQ(list->length(), 3);
    EXPECT_EQ(list->at(0).as<NotifyModel>()->NotifyId, 3);
    EXPECT_TRUE(list->at(1).isNull());  // an element that is itself a list has no model
    EXPECT_EQ(list->at(2).as<NotifyModel>()->NotifyId, 5);

    // The vector variant also records the class of its elements. An object without properties
    // still yields a model, so the length is 1 and not 0.
    auto vector = WebServiceParser::parsVector<NotifyModel>(rt::Value(rt::Array::of({row({})})));
    EXPECT_EQ(vector->elementClass(), NotifyModel::staticClassName());
    EXPECT_EQ(vector->length(), 1);
}

// Records of one reply name the same fields as a rule, but not always in the same order, with the
// same strings, or all of them: each fills its own model with its own values.
TEST(WebServiceParser, EveryRecordFillsItsModelWhateverOrderAndNamesItGivesItsFields) {
    // The first three records use these same strings as keys, while the fourth makes new strings
    // with equal text. Matching has to work by content, whether or not the storage is shared.
    const QString subject = u"Subject"_qs, id = u"LetterId"_qs, flagged = u"IsFlagged"_qs;
    auto record = [](std::initializer_list<std::pair<QString, rt::Value>> properties) {
        auto o = rt::Object::create();
        for (const auto& [k, v] : properties) o->set(k, v);
        return rt::Value(o);
    };
    struct Expected {
        const char* subject;
        unsigned id;
        bool flagged;
    };
    const rt::Value records[] = {
        record({{subject, rt::Value(u"a")}, {id, rt::Value(1)}, {flagged, rt::Value(u"true")}}),
        record({{id, rt::Value(2)}, {subject, rt::Value(u"b")}}),                            // another order
        record({{u"Unknown"_qs, rt::Value(0)}, {subject, rt::Value(u"c")}, {id, rt::Value(3)}}),  // a name to drop
        record({{QString::fromLatin1("Subject"), rt::Value(u"d")}, {QString::fromLatin1("IsFlagged"), rt::Value(u"1")}}),
    };
    // What a record leaves out must come from its own new model, not from the record before it.
    // Record 1 sets IsFlagged to true and record 2 omits it, so record 2 must read false; record 4
    // has no LetterId and reads 0.
    const Expected expected[] = {{"a", 1, true}, {"b", 2, false}, {"c", 3, false}, {"d", 0, true}};
    auto list = WebServiceParser::pars<InboxModel>(rt::Value(rt::Array::of(std::vector<rt::Value>(std::begin(records), std::end(records)))));
    ASSERT_EQ(list->length(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto* letter = list->at(i).as<InboxModel>();
        // Stops here on a missing model, since the lines below read through the pointer.
        ASSERT_TRUE(letter);
        EXPECT_EQ(letter->Subject, QString::fromLatin1(expected[i].subject));
        EXPECT_EQ(letter->LetterId, expected[i].id);
        EXPECT_EQ(letter->IsFlagged, expected[i].flagged);
    }
}

TEST(WebServiceParser, ValuesTakeTheTypeOfTheFieldTheyLandIn) {
    // Read before parsing, because the date field gets its initial value when the model is made.
    // The equality check further down needs the clock to show the same time at both moments.
    const double constructed = rt::Clock::now();
    auto detail = parseOne<LetterDetailModel>(row({
        {"Letter", row({{"LetterId", rt::Value(QStringLiteral("12"))},
                         {"ConfidentialTypeId", rt::Value(QStringLiteral("abc"))},
                         {"IsUrgent", rt::Value(QStringLiteral("false"))},
                         {"IsLock", rt::Value(QStringLiteral("0"))},
                         {"IsPersonal", rt::Value(QStringLiteral("yes"))},
                         {"Subject", rt::Value(345)},
                         {"LetterDate", rt::Value(QStringLiteral("2024-03-05"))},
                         {"LetterTypeId", rt::Value(QStringLiteral("7"))},
                         {"NotAField", rt::Value(QStringLiteral("dropped"))}})},
        {"Bodies", rt::Value(rt::Array::of({row({{"FileName", rt::Value(QStringLiteral("a.txt"))}})}))},
        {"SyncBodies", rt::Value(true)},
    }));
    ASSERT_TRUE(detail);
    // This refers into the detail object, so detail has to stay alive while the letter is checked.
    const LetterModel& letter = *detail->Letter;
    EXPECT_EQ(letter.LetterId, 12);
    // Text that is no number gives 0 in this field. The field starts at 1 in a new letter, so 0
    // shows that the value was converted and stored, not skipped.
    EXPECT_EQ(letter.ConfidentialTypeId, 0);
    EXPECT_FALSE(letter.IsUrgent);  // the server's "false" and "0" are false
    EXPECT_FALSE(letter.IsLock);
    EXPECT_TRUE(letter.IsPersonal);
    EXPECT_EQ(letter.Subject, QStringLiteral("345"));
    EXPECT_EQ(letter.LetterDate->time(), constructed);  // a text does not become a date
    EXPECT_EQ(letter.LetterTypeId.toString(), QStringLiteral("7"));  // untyped fields keep the value as it is
    EXPECT_TRUE(letter.LetterNumber.isNull());  // missing from the reply: the initial value
    // A name without a matching field is dropped, not added to the model as an extra property.
    EXPECT_FALSE(letter.hasOwnProperty(QStringLiteral("NotAField")));
    // A list of records cannot become a typed list: the letter operations fill those themselves.
    EXPECT_EQ(detail->Bodies->length(), 0);
    // SyncBodies follows Bodies in the reply, so this also shows that a property that cannot be
    // converted does not stop the ones after it.
    EXPECT_TRUE(detail->SyncBodies);
}

TEST(WebServiceParser, ALetterObjectFillsTheLetterTheDetailAlreadyHolds) {
    auto parsed = parseOne<LetterDetailModel>(row({{"Letter", row({{"Subject", rt::Value(QStringLiteral("s"))}})}}));
    // The model made by the detail's constructor is filled, so what the reply lacks keeps its
    // initial value.
    EXPECT_EQ(parsed->Letter->className(), LetterModel::staticClassName());
    EXPECT_EQ(parsed->Letter->Subject, QStringLiteral("s"));
    // The initial value is 1, so a replaced or zeroed letter would be noticed here.
    EXPECT_EQ(parsed->Letter->ConfidentialTypeId, 1);
}

TEST(WebServiceParser, NumbersFromTextAndNotANumber) {
    // Blanks around the digits are ignored, and the number 1 counts as true in a boolean field.
    auto notify = parseOne<NotifyModel>(row({{"NotifyId", rt::Value(QStringLiteral(" 42 "))}, {"IsFinal", rt::Value(1)}}));
    EXPECT_EQ(notify->NotifyId, 42);
    EXPECT_TRUE(notify->IsFinal);
    auto folder = parseOne<Folder>(row({{"Order", rt::Value(QStringLiteral("x"))}, {"Id", rt::Value(QStringLiteral("-1"))}}));
    // Order can hold a fraction, so unreadable text becomes not-a-number there, where a
    // whole-number field such as ConfidentialTypeId gets 0. NaN never equals itself, hence isnan
    // and not a comparison.
    EXPECT_TRUE(std::isnan(folder->Order));
    // Id is unsigned with 32 bits, so -1 wraps around to 4294967296 - 1.
    EXPECT_EQ(folder->Id, 4294967295u);
}

TEST(WebServiceParser, TheIdPropertyCopiedLastDecidesAFoldersIdAndKind) {
    struct Case {
        const char* name;
        rt::Value reply;
        unsigned id;
        QString type;
        bool employee, archive, personal;
    };
    // Id and Type are overwritten by each id property in the order of the reply, while the kind
    // flags add up. In the last case ArchiveId sets 7 first, then PersonalArchiveId replaces it
    // with 5 and its own type, yet both archive flags stay true. A referral type sets the id and
    // takes its type from InboxType without raising a flag.
    const Case cases[] = {
        {"archive", row({{"ArchiveId", rt::Value(7)}}), 7, QStringLiteral("Allbaygani"), false, true, false},
        {"personal archive", row({{"PersonalArchiveId", rt::Value(5)}}), 5, QStringLiteral("Personalbaygani"), false, false, true},
        {"employee folder",
         row({{"EmployeePositionFolderId", rt::Value(3)}, {"EmployeeFolderTypeKind", rt::Value(QStringLiteral("Inbox"))}}), 3,
         QStringLiteral("Inbox"), true, false, false},
        {"referral type", row({{"LetterReferTypeId", rt::Value(1002)}, {"InboxType", rt::Value(QStringLiteral("SentItem"))}}), 1002,
         QStringLiteral("SentItem"), false, false, false},
        {"last one wins", row({{"ArchiveId", rt::Value(7)}, {"PersonalArchiveId", rt::Value(5)}}), 5,
         QStringLiteral("Personalbaygani"), false, true, true},
    };
    for (const Case& c : cases) {
        auto f = parseOne<Folder>(c.reply);
        EXPECT_EQ(f->Id, c.id) << c.name;
        EXPECT_EQ(f->Type, c.type) << c.name;
        EXPECT_EQ(f->isEmployeeFolder, c.employee) << c.name;
        EXPECT_EQ(f->isArchive, c.archive) << c.name;
        EXPECT_EQ(f->isPersonalArchive, c.personal) << c.name;
    }
}

TEST_F(ServerAddress, ALetterRowKnowsItsReadStateTitleCodeAndPicture) {
    auto unread = parseOne<InboxModel>(row({{"FirstViewDateTimeStandard", rt::Value(QStringLiteral(""))},
                                            {"LetterId", rt::Value(345)},
                                            {"LetterCode", rt::Value(QStringLiteral("LR-9"))},
                                            {"LetterCodeParent", rt::Value(QStringLiteral("LR-2"))},
                                            {"ReceiverImageUrl", rt::Value(QStringLiteral("/files/p/1.png"))}}));
    EXPECT_FALSE(unread->isRed);
    // This row has no LetterNumber, so the title falls back to the LetterId, written as text.
    EXPECT_EQ(unread->letterTitle(), QStringLiteral("345"));
    EXPECT_EQ(unread->letterGlobalCode(), QStringLiteral("LR-9"));
    // The code is chosen when it is asked for, so changing the flag after parsing takes effect at
    // once: LR-9 from LetterCode becomes LR-2 from LetterCodeParent.
    unread->isLoadedFromSentBox = true;
    EXPECT_EQ(unread->letterGlobalCode(), QStringLiteral("LR-2"));
    EXPECT_EQ(unread->imageURL(), QStringLiteral("http://office.example:8080/files/p/1.png"));

    auto read = parseOne<InboxModel>(row({{"FirstViewDateTimeStandard", rt::Value(QStringLiteral("1402/12/15 10:05"))},
                                          {"LetterNumber", rt::Value(QStringLiteral(""))}}));
    // The flag is worked out from the first-view time: a row that carries one, here 1402/12/15
    // 10:05, counts as read.
    EXPECT_TRUE(read->isRed);
    EXPECT_EQ(read->FirstViewDateTimeStandard(), QStringLiteral("1402/12/15 10:05"));
    EXPECT_EQ(read->letterTitle(), QStringLiteral(""));
    // Qt treats a null and an empty string as equal, so this accepts either of them.
    EXPECT_EQ(read->imageURL(), QString());
}

TEST_F(ServerAddress, PictureAddressesArePathsOnTheServerAndNothingWithoutAPath) {
    auto person = rt::make<LetterPersonModel>();
    person->ContactImageUrl = QStringLiteral("");
    EXPECT_TRUE(person->getSenderImage().isNull());
    person->ContactImageUrl = QStringLiteral("/files/c.png");
    EXPECT_EQ(person->getSenderImage(), QStringLiteral("http://office.example:8080/files/c.png"));

    auto position = rt::make<EmployeePositionModel>();
    position->ImageUrl = QStringLiteral("");
    EXPECT_EQ(position->imageURL(), QStringLiteral(""));
    position->ImageUrl = QString();
    // Checked with isNull because comparing with an empty string could not tell the two apart.
    EXPECT_TRUE(position->imageURL().isNull());

    auto refer = rt::make<LetterReferDetailModel>();
    refer->PenImageUrl = QStringLiteral("/files/pen/4.jpg");
    EXPECT_EQ(refer->penImage(), QStringLiteral("http://office.example:8080/files/pen/4.jpg"));
    EXPECT_TRUE(refer->SenderImage().isNull());
    // Compares pointers: the link carries this very model, not a copy of it.
    EXPECT_EQ(refer->linkdata()->dynamicData.as<LetterReferDetailModel>(), refer.get());
}

TEST(LetterReceiverModel, StartsAsAnOrdinaryOriginalReceiverAndAPlaceholderHasNoListItem) {
    auto receiver = rt::make<LetterReceiverModel>();
    EXPECT_EQ(receiver->contentId, -1);
    EXPECT_EQ(receiver->CopyTypeKind, QStringLiteral("Original"));
    EXPECT_EQ(receiver->PenTypeKind, QStringLiteral("None"));
    EXPECT_EQ(receiver->ReferText, QStringLiteral(""));
    EXPECT_EQ(receiver->LetterReferSendTypeName, QStringLiteral("عادی"));
    // The position is null until one is chosen, which keeps "none" distinct from an id of 0.
    EXPECT_TRUE(receiver->EmployeePositionId.isNull());
    EXPECT_FALSE(receiver->isFake());
    EXPECT_EQ(receiver->linkData()->dynamicData.as<LetterReceiverModel>(), receiver.get());

    // The constructor argument marks the receiver as a placeholder. Its linkData is null, so code
    // that builds lists must check before using it.
    auto placeholder = rt::make<LetterReceiverModel>(true);
    EXPECT_TRUE(placeholder->isFake());
    EXPECT_FALSE(placeholder->linkData());
}

TEST(LetterReceiverModel, ADrawnReferralTravelsAsAJpegOnWhite) {
    auto receiver = rt::make<LetterReceiverModel>();
    // JPEG has no transparency, so the clear pixels need a background colour before the picture is
    // encoded.
    rt::BitmapData pen(40, 20, true, 0x00000000);  // transparent but for one black stroke
    // The stroke covers x from 5 to 34 and y from 8 to 11. Of the two points read below, (10, 9)
    // therefore lies inside it and (0, 0) well outside.
    pen.fillRect(rt::Rectangle(5, 8, 30, 4), 0xFF000000);
    receiver->setPenRefferContent(pen);
    ASSERT_TRUE(receiver->PenReferContent);
    // FF D8 are the two bytes a JPEG stream starts with.
    EXPECT_TRUE(receiver->PenReferContent->data().startsWith("\xFF\xD8"));
    auto kept = receiver->getPenRefferContent();
    ASSERT_TRUE(kept);
    // The untouched corner has become white; without the background it could have turned black
    // like the stroke.
    EXPECT_EQ(kept->getPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(kept->getPixel(10, 9), 0x000000u);
}
