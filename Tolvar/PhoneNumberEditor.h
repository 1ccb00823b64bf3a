#pragma once
// Brings a phone number as a user types it (Persian or ASCII digits, with or without "+",
// national or international form) into one form: ASCII digits, with the Iranian international
// prefix written "0098".
#include <QString>

class PhoneNumberEditor {
public:
    /// The normalised number, or the text "false" when the input is not a phone number. Callers
    /// compare the result with that text; nothing is thrown for any input.
    static QString clearPhoneNumber(const QString& text);
};
