#pragma once
// The engine's multi-language module: reads the language file and then, for the chosen language,
// fills a table of texts by key, moves named clips to the frame drawn for that language, swaps
// the fonts (and left or right alignment) of text fields as the file prescribes, tells the
// shaper whether the language is written in Arabic script and remembers the choice in the local
// store "lastSavedLanguage". With a stage, everything added under it later is handled on arrival.
#include <QString>
#include <vector>

#include "SmartObject.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class MovieClip;
class SharedObject;
class Stage;
class TextField;
class XML;
}  // namespace rt

class Language : public rt::Object {
    RT_OBJECT("contents.multiLanguage::Language")
public:
    static inline const QString EVENT_TEXT_RESIZED = QStringLiteral("EVENT_TEXT_RESIZED");
    static inline const QString IM_READY_EVENT = QStringLiteral("IM_READY_EVENT");

    Language();

    bool isArabic() const { return _isArabic; }
    QString id() const { return currentLang; }
    bool rtl() const { return _rtl; }

    /// Reads the language file (relative to the application folder) and switches to the stored
    /// language, or the file's `currentlang`. Without a stage nothing on the display is relabelled.
    void setUp(const QString& path = QStringLiteral("language.xml"), rt::Stage* stage = nullptr);
    bool hasThisLangID(const QString& langID) const;
    void changeLanguage(const QString& langID);
    /// Makes everything inside the container pass the language handling again.
    void manageAll(rt::DisplayObjectContainer* container);
    /// Hands a movie clip or a text field to the language handling; other objects are ignored.
    void MangeItem(rt::Object* item);

    rt::Ref<rt::EventDispatcher> langDispatcher = rt::make<rt::EventDispatcher>();
    /// The texts of the current language by key.
    rt::Ref<SmartObject> t = rt::make<SmartObject>();

private:
    void itemIsAdded(rt::Event& e);
    static bool isNull(const QString& text);
    void handleClip(rt::MovieClip* clip);
    void handleField(rt::TextField* field);

    bool _isArabic = false;
    bool _rtl = false;
    rt::Ref<rt::XML> loadedXML;
    rt::Ref<rt::XML> movXML;
    rt::Ref<rt::XML> textXML;
    rt::Ref<rt::XML> fontSwitch;
    QString currentLang;
    rt::Ref<rt::Stage> myStage;
    std::vector<rt::Ref<rt::Object>> addedItems;
    rt::Ref<rt::SharedObject> lastSavedLang;
};
