/*
 * Checks that PhoneNumberEditor::clearPhoneNumber turns typed phone numbers into one agreed text,
 * or answers with the literal text "false". One test runs a table of inputs against expected
 * results, using helpers that rewrite ASCII digits in two other scripts. The other captures the
 * log and compares the messages that rejections leave there.
 */
#include <gtest/gtest.h>

#include "Tolvar/PhoneNumberEditor.h"
#include "TestScopes.h"
#include "TextTestHelpers.h"

namespace {

// Shifts an ASCII digit by its distance from '0' into the block that starts at U+06F0, so '9'
// becomes U+06F9; other characters pass through unchanged.
QString persianDigits(const char* ascii) {
    QString s;
    for (const char* p = ascii; *p; ++p) s += *p >= '0' && *p <= '9' ? QChar(0x06F0 + (*p - '0')) : QChar(*p);
    return s;
}

// Works like persianDigits but counts from U+0660, so '9' becomes U+0669. The two sets are
// distinct code points, so the table needs a row for each.
QString arabicIndicDigits(const char* ascii) {
    QString s;
    for (const char* p = ascii; *p; ++p) s += *p >= '0' && *p <= '9' ? QChar(0x0660 + (*p - '0')) : QChar(*p);
    return s;
}

struct PhoneCase {
    const char* why;
    // A QString rather than a C string, so that a row can hold non-ASCII digits, and a null string
    // as well as an empty one.
    QString typed;
    const char* expected;  // "false" when rejected
};

}  // namespace

TEST(PhoneNumberEditorTest, NormalisesOrRejectsTypedNumbers) {
    // The prefix 0098 followed by the ten digits 9123456789. The accepted mobile rows differ only
    // in prefix, script or surrounding white space.
    const char* mobile = "00989123456789";
    const PhoneCase cases[] = {
        // Mobile numbers in every way they are typed end up in one form.
        {"national mobile number", QStringLiteral("09123456789"), mobile},
        {"national mobile number in Persian digits", persianDigits("09123456789"), mobile},
        {"in Arabic-Indic digits", arabicIndicDigits("09123456789"), mobile},
        {"with +98", QStringLiteral("+989123456789"), mobile},
        {"with 98", QStringLiteral("989123456789"), mobile},
        {"ten digits alone", QStringLiteral("9123456789"), mobile},
        {"0098 already", QStringLiteral("00989123456789"), mobile},
        {"098 with one zero too few", QStringLiteral("0989123456789"), mobile},
        {"white space around", QStringLiteral("  09123456789 "), mobile},
        // Landlines with their area code and other countries' numbers stay as they are.
        {"landline", QStringLiteral("02188776655"), "02188776655"},
        {"landline of any length", QStringLiteral("0311"), "0311"},
        {"another country", QStringLiteral("00441234567890"), "00441234567890"},
        {"another country with +", QStringLiteral("+441234567890"), "00441234567890"},
        // Rejected.
        {"0098 with too few digits", QStringLiteral("00989123"), "false"},
        {"0098 with nine digits", QStringLiteral("0098912345678"), "false"},
        {"three zeros", QStringLiteral("0001234567890"), "false"},
        {"letters", QStringLiteral("09a23456789"), "false"},
        {"inner spaces", QStringLiteral("0912 345 6789"), "false"},
        {"empty", QStringLiteral(""), "false"},
        {"null", QString(), "false"},
        {"098 not followed by 9", QStringLiteral("0981234567890"), "false"},
        {"09 and a few digits", QStringLiteral("09123"), "false"},
        {"09 and six digits", QStringLiteral("09123456"), "false"},
        {"+98 and too few digits", QStringLiteral("+98912345678"), "false"},
        {"9 and too few digits", QStringLiteral("912345678"), "false"},
        {"a lone zero", QStringLiteral("0"), "false"},
        {"a decimal point", QStringLiteral("0912345678.9"), "false"},
        {"a trailing decimal point", QStringLiteral("09123456789."), "false"},
        {"an exponent", QStringLiteral("09e123456789"), "false"},
        {"hexadecimal", QStringLiteral("0x12345678901"), "false"},
        {"a sign", QStringLiteral("-09123456789"), "false"},
        {"another first digit", QStringLiteral("12345678901"), "false"},
        {"too short international", QStringLiteral("0044123"), "false"},
    };
    for (const PhoneCase& c : cases) {
        // Adds the row's description to a failure message. The check below is an EXPECT, so the
        // remaining rows still run after a failure.
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PhoneNumberEditor::clearPhoneNumber(c.typed), QString::fromUtf8(c.expected));
    }
}

TEST(PhoneNumberEditorTest, RejectionsSayWhyInTheTraceLog) {
    LogCapture log;
    EXPECT_EQ(PhoneNumberEditor::clearPhoneNumber(QStringLiteral("0912-345")), QStringLiteral("false"));
    EXPECT_EQ(PhoneNumberEditor::clearPhoneNumber(QStringLiteral("09123")), QStringLiteral("false"));
    EXPECT_EQ(PhoneNumberEditor::clearPhoneNumber(QStringLiteral("09123456789")), QStringLiteral("00989123456789"));
    // Compares the whole list, so order and count matter: the hyphen in 0912-345 gives the first
    // line, the short 09123 the second, and the accepted number must add none.
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("PhoneNumberEditor: this is not a number"),
                                      QStringLiteral("PhoneNumberEditor: the number is too short")}));
}
