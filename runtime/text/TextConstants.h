/*
 * Gives the text settings shared names, grouped in structs that hold nothing but static strings.
 * The members are static inline, so every file including this header uses the same QString objects
 * and no source file has to define them. The values are plain QStrings, so the struct a constant
 * comes from is not checked by the compiler, and a comparison with == is case-sensitive.
 */
#pragma once
// The named constants of the text side: field types, auto-size modes, alignments, and the native
// editor's keyboard, return-key, capitalisation, posture and weight names. Values are the
// original's strings, so settings read from art or data files compare equal.
#include <QString>

namespace rt {

// TextField::setType lowers the case of its argument and stores DYNAMIC for anything but "input",
// so a field's type is one of these two.
struct TextFieldType {
    static inline const QString DYNAMIC = QStringLiteral("dynamic");
    static inline const QString INPUT = QStringLiteral("input");
};

// Under autoSize, LEFT leaves x alone, RIGHT moves x by the whole change in width and CENTER by
// half of it.
struct TextFieldAutoSize {
    static inline const QString NONE = QStringLiteral("none");
    static inline const QString LEFT = QStringLiteral("left");
    static inline const QString RIGHT = QStringLiteral("right");
    static inline const QString CENTER = QStringLiteral("center");
};

struct TextFormatAlign {
    static inline const QString LEFT = QStringLiteral("left");
    static inline const QString RIGHT = QStringLiteral("right");
    static inline const QString CENTER = QStringLiteral("center");
    static inline const QString JUSTIFY = QStringLiteral("justify");
    /// The native editor's reading-direction-relative alignments.
    static inline const QString START = QStringLiteral("start");
    static inline const QString END = QStringLiteral("end");
};

struct SoftKeyboardType {
    static inline const QString DEFAULT = QStringLiteral("default");
    static inline const QString NUMBER = QStringLiteral("number");
    static inline const QString PUNCTUATION = QStringLiteral("punctuation");
    static inline const QString URL = QStringLiteral("url");
    static inline const QString CONTACT = QStringLiteral("contact");
    static inline const QString EMAIL = QStringLiteral("email");
    static inline const QString PHONE = QStringLiteral("phone");
    // The value is "decimalpad", not the constant's name in lower case, so values cannot be
    // derived from names.
    static inline const QString DECIMAL = QStringLiteral("decimalpad");
};

struct ReturnKeyLabel {
    static inline const QString DEFAULT = QStringLiteral("default");
    static inline const QString DONE = QStringLiteral("done");
    static inline const QString GO = QStringLiteral("go");
    static inline const QString NEXT = QStringLiteral("next");
    static inline const QString SEARCH = QStringLiteral("search");
};

struct AutoCapitalize {
    static inline const QString NONE = QStringLiteral("none");
    static inline const QString WORD = QStringLiteral("word");
    static inline const QString SENTENCE = QStringLiteral("sentence");
    static inline const QString ALL = QStringLiteral("all");
};

struct FontPosture {
    static inline const QString NORMAL = QStringLiteral("normal");
    static inline const QString ITALIC = QStringLiteral("italic");
};

// NORMAL here equals FontPosture::NORMAL as a string, so swapping the two goes unnoticed.
struct FontWeight {
    static inline const QString NORMAL = QStringLiteral("normal");
    static inline const QString BOLD = QStringLiteral("bold");
};

}  // namespace rt
