#pragma once
// The table of every user-visible text of the application, loaded at start-up from
// "Data/language.xml" and read by key: Lang::t("please_wait"). It sits in the engine, below the
// application, because the engine's own screens (the file browser, the media viewer) show texts too.
//
// The file's root holds `currentlang` (the code of the language in use) and `texts`, whose
// children are the entries: an element named after the key holding one element per language
// code with the wording. Only the first `texts` element counts; a later entry of the same key
// replaces an earlier one; loading another file adds to the table and never empties it.
#include <QString>

#include "runtime/core/Ref.h"

namespace rt {
class Object;
class XML;
}  // namespace rt

class Lang {
public:
    /// The whole parsed language file, and its first `texts` element.
    static rt::Ref<rt::XML> loadedXML;
    static rt::Ref<rt::XML> textXML;
    /// The code of the language in use, from the file's `currentlang`.
    static QString currentLang;

    /// Reads the file at `path`, relative to the application's installation folder, and adds
    /// its entries to the table. A missing or unreadable file is logged and leaves the table as
    /// it was; the answer says whether the file was read.
    static bool load(const QString& path = QStringLiteral("language.xml"));

    /// The key's wording in the current language: the empty text when the entry has no wording
    /// for that language, a null text when the file has no such key.
    static QString t(const QString& key);
    /// The key's wording as a label that something follows ("From: " + a name): the file cannot
    /// end a text with a space, so one is added here when the wording has none.
    static QString label(const QString& key);
    /// The table itself: key to the entry's elements for the current language.
    static rt::Object& table();
};
