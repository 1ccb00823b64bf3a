/*
 * Applies a language choice to the text table and, with a stage, to the display. setUp reads the
 * file and picks a language; changeLanguage stores the choice, refills `t` and walks the stage.
 * The walk changes nothing itself: manageAll dispatches ADDED on the items again, the event
 * bubbles to the listener that setUp adds on the stage, and itemIsAdded passes its target to
 * handleClip or handleField. addedItems records what was already switched for the current
 * language, so repeated ADDED events do not redo it.
 */
#include "Language.h"

#include <algorithm>

#include "TextManager.h"
#include "Tolvar/UnicodeStatic.h"
#include "contents/TextFile.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/lang/Xml.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

namespace {

// The first element of that name among the root's children, or null.
rt::Ref<rt::XML> firstChild(const rt::Ref<rt::XML>& root, const QString& name) {
    return root ? root->elements(name)->at(0) : rt::Ref<rt::XML>();
}

}  // namespace

Language::Language() : lastSavedLang(rt::SharedObject::getLocal(QStringLiteral("lastSavedLanguage"), QStringLiteral("/"))) {}

void Language::setUp(const QString& path, rt::Stage* stage) {
    myStage = stage;
    loadedXML = rt::XML::parse(TextFile::load(rt::File::applicationDirectory()->resolvePath(path)));
    movXML = firstChild(loadedXML, QStringLiteral("movieclips"));
    textXML = firstChild(loadedXML, QStringLiteral("texts"));
    fontSwitch = firstChild(loadedXML, QStringLiteral("fonts_switch"));
    const rt::Value stored = lastSavedLang->data()->get(QStringLiteral("lang"));
    const bool hasStored = !stored.isUndefined() && !stored.isNull();
    // changeLanguage writes its argument to the store, so the file's `currentlang` counts only
    // while nothing is stored; afterwards the stored choice wins, even if the file names another
    // language.
    changeLanguage(hasStored ? stored.toString() : loadedXML->elements(QStringLiteral("currentlang"))->toString());
    if (myStage)
        myStage->addEventListener(rt::Event::ADDED, this, &Language::itemIsAdded, false, 1);
    else
        rt::trace(QStringLiteral("**languagesAuto Convert is disabled"));
    langDispatcher->dispatchEvent(rt::make<rt::Event>(IM_READY_EVENT));
}

bool Language::hasThisLangID(const QString& langID) const {
    const auto info = firstChild(loadedXML, QStringLiteral("language_info"));
    return info && info->elements(langID)->length() > 0;
}

void Language::changeLanguage(const QString& langID) {
    // Emptied first: an item still listed would be skipped on its next ADDED event and keep the
    // previous language's frame or font.
    addedItems.clear();
    currentLang = langID;
    // This changes only the XML in memory; what lasts beyond this run is the store written next.
    if (loadedXML) loadedXML->setChild(QStringLiteral("currentlang"), rt::Value(langID));
    lastSavedLang->data()->set(QStringLiteral("lang"), rt::Value(langID));
    lastSavedLang->flush();
    if (textXML)
        for (const auto entries = textXML->elements(); const rt::Ref<rt::XML>& entry : entries->nodes())
            t->saveValue(entry->localName(), entry->elements(langID)->toString());
    const auto info = firstChild(loadedXML, QStringLiteral("language_info"));
    const auto lang = info ? info->elements(langID) : rt::make<rt::XMLList>();
    auto flag = [&lang](const char* name) {
        const QString text = lang->attr(QString::fromLatin1(name));
        // An empty attribute or "0" means off, other text means on.
        return !text.isEmpty() && text != QLatin1String("0");
    };
    _isArabic = flag("arabic");
    _rtl = flag("rtl");
    if (myStage) {
        UnicodeStatic::deactiveConvertor = !_isArabic;
        manageAll(myStage.get());
    } else {
        rt::trace(QStringLiteral("**Auto language switch is disabled"));
    }
}

// A clip inside a clip is reached more than once, through handleClip's own call and through the
// recursion here. The recursion is still needed for containers that are not movie clips, which
// MangeItem ignores.
void Language::manageAll(rt::DisplayObjectContainer* container) {
    for (int i = 0; i < container->numChildren(); ++i) {
        rt::DisplayObject* child = container->getChildAt(i);
        if (auto* inner = dynamic_cast<rt::DisplayObjectContainer*>(child)) {
            inner->dispatchEvent(rt::make<rt::Event>(rt::Event::ADDED, true));
            manageAll(inner);
        } else if (dynamic_cast<rt::TextField*>(child)) {
            child->dispatchEvent(rt::make<rt::Event>(rt::Event::ADDED, true));
        }
    }
}

void Language::MangeItem(rt::Object* item) {
    if (auto* clip = dynamic_cast<rt::MovieClip*>(item)) handleClip(clip);
    else if (auto* field = dynamic_cast<rt::TextField*>(item)) handleField(field);
}

void Language::itemIsAdded(rt::Event& e) { MangeItem(e.target()); }

bool Language::isNull(const QString& text) { return text.isEmpty() || text == QLatin1String("null"); }

void Language::handleClip(rt::MovieClip* clip) {
    const bool seen = std::any_of(addedItems.begin(), addedItems.end(), [clip](const auto& o) { return o.get() == clip; });
    if (!seen) {
        const auto entry = movXML ? movXML->elements(clip->name()) : rt::make<rt::XMLList>();
        if (entry->length() > 0) {
            // The entry holds a frame number as text: for a clip named `logo` with 2 under `en`,
            // switching to `en` stops it on frame 2.
            clip->gotoAndStop(rt::Value(rt::Value(entry->elements(currentLang)->toString()).toUint()));
            addedItems.emplace_back(clip);
        }
    }
    // Runs for seen clips too, and after the frame jump, because the frame decides which children
    // there are to handle.
    manageAll(clip);
}

void Language::handleField(rt::TextField* field) {
    if (std::any_of(addedItems.begin(), addedItems.end(), [field](const auto& o) { return o.get() == field; })) return;
    auto format = TextManager::addThis(field)->format();
    const QString fontName = format->font.toString().toLower();
    const QString boldText = format->bold.toBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    if (fontSwitch)
        for (const auto fonts = fontSwitch->elements(QStringLiteral("font")); const rt::Ref<rt::XML>& font : fonts->nodes()) {
            const auto lang = font->elements(currentLang);
            if (lang->length() == 0 || isNull(lang->toString())) continue;
            const auto from = lang->elements(QStringLiteral("from"));
            // Rules are compared with the remembered font, not with the result of an earlier rule:
            // given A to B and B to C, a field in A ends in B. If several rules match, the last
            // one sets the font.
            if (from->attr(QStringLiteral("name")).toLower() != fontName || from->attr(QStringLiteral("bold")) != boldText)
                continue;
            const QString align = format->align.toString();
            // Alignment is mirrored only for fields whose font has a matching rule, and centred
            // text stays as it is.
            if (_isArabic && align == QLatin1String("left")) format->align = rt::Value(QStringLiteral("right"));
            if (!_isArabic && align == QLatin1String("right")) format->align = rt::Value(QStringLiteral("left"));
            const auto to = lang->elements(QStringLiteral("to"));
            format->font = rt::Value(to->attr(QStringLiteral("name")));
            format->bold = rt::Value(to->attr(QStringLiteral("bold")) == QLatin1String("true"));
            field->setEmbedFonts(true);
        }
    addedItems.emplace_back(field);
    const bool empty = field->text().isEmpty();
    // An empty field has no characters for setTextFormat to work on, so a dash stands in while the
    // format is applied and is then taken out.
    if (empty) field->setText(QStringLiteral("-"));
    field->setDefaultTextFormat(format.get());
    field->setTextFormat(format.get());
    if (empty) field->setText(QStringLiteral(""));
    field->dispatchEvent(rt::make<rt::Event>(EVENT_TEXT_RESIZED));
}
