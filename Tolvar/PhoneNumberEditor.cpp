#include "Tolvar/PhoneNumberEditor.h"

#include "Tolvar/UnicodeStatic.h"
#include "runtime/system/Log.h"

namespace {

const QString kRejected = QStringLiteral("false");
const QString kIranPrefix = QStringLiteral("0098");
// "0098" and the ten digits of a national number.
constexpr int kInternationalLength = 14;

bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QChar at(const QString& s, int i) { return i < s.size() ? s[i] : QChar(); }

}  // namespace

QString PhoneNumberEditor::clearPhoneNumber(const QString& text) {
    QString s = UnicodeStatic::numberCorrection(text).trimmed();
    if (s.startsWith(u'+')) s = QStringLiteral("00") + s.mid(1);

    // Only digits: a decimal point, an exponent, a sign or a space inside is no phone number.
    if (!allDigits(s)) {
        rt::trace(u"PhoneNumberEditor: this is not a number");
        return kRejected;
    }

    if (at(s, 0) == u'0' && !at(s, 1).isNull() && at(s, 1) != u'0') {
        if (at(s, 1) != u'9') return s;  // a landline number with its area code
        if (at(s, 2) != u'8') {
            s = kIranPrefix + s.mid(1);  // a national mobile number
        } else {
            if (at(s, 3) != u'9') return kRejected;
            s.prepend(u'0');  // "0989...": the country code with one zero too few
        }
    } else if (s.startsWith(QStringLiteral("00"))) {
        if (at(s, 2) == u'0') return kRejected;
    } else if (at(s, 0) == u'9') {
        s = (at(s, 1) == u'8' ? QStringLiteral("00") : kIranPrefix) + s;
    } else {
        return kRejected;  // nothing, a lone "0", or another first digit
    }

    // Whatever way it came, a number in the Iranian international form needs all its digits.
    if (s.size() <= 10 || (s.startsWith(kIranPrefix) && s.size() < kInternationalLength)) {
        rt::trace(u"PhoneNumberEditor: the number is too short");
        return kRejected;
    }
    return s;
}
