/*
 * Reads the shipped files in a fixed order and serves pages from one static table. setUp creates
 * the configuration and the language object, then loads the language file and the page table;
 * xmlLoaded rebuilds the pages, runs the callback and then sends the ready event. Lookups go
 * through getPage, which translates a copy, so the table keeps the untranslated texts and a later
 * request can be answered in another language. In debug mode each getPage reads the files again,
 * which also discards pages added at run time.
 */
#include "Contents.h"

#include "Config.h"
#include "ContentsEvent.h"
#include "ImageData.h"
#include "LinkData.h"
#include "PageData.h"
#include "TextFile.h"
#include "multiLanguage/Language.h"
#include "runtime/core/Error.h"
#include "runtime/display/Stage.h"
#include "runtime/lang/Xml.h"
#include "runtime/storage/File.h"
#include "runtime/system/Log.h"

rt::Ref<ContentEventDispatcher> Contents::eventDispatcher = rt::make<ContentEventDispatcher>();
QString Contents::homeID = QStringLiteral("home");
unsigned Contents::id_music = 1001;
unsigned Contents::id_music2 = 1004;
unsigned Contents::id_soundEffects = 1002;
QString Contents::dataFile = QStringLiteral("Data/data.xml");
rt::Ref<rt::XML> Contents::loadedXML;
Contents::Callback Contents::onLoaded;
rt::Ref<Language> Contents::lang;
QString Contents::langFile = QStringLiteral("Data/language.xml");
bool Contents::langEnabled = false;
bool Contents::autoLangUpdate = false;
bool Contents::isDebug = false;
bool Contents::xmlLoadedOnce = false;
std::vector<rt::Ref<PageData>> Contents::pages;
rt::Ref<rt::Stage> Contents::myStage;
rt::Ref<Config> Contents::config;
QString Contents::configFile = QStringLiteral("Data/config.xml");

namespace {

// The whole text of a shipped file, parsed; a file that is not well formed stops start-up with
// a message naming it.
rt::Ref<rt::XML> parseShipped(const QString& path, const QString& text) {
    // Rethrowing with the path in front tells the reader of the message which of the shipped files
    // is broken.
    try {
        return rt::XML::parse(text);
    } catch (const rt::Error& e) {
        throw rt::Error(path + QStringLiteral(" is not well-formed XML: ") + e.message());
    }
}

QString readShipped(const QString& path) { return TextFile::load(rt::File::applicationDirectory()->resolvePath(path)); }

}  // namespace

// loadedXML is assigned before the pages are built, so this already answers true inside the
// start-up callback.
bool Contents::isReady() { return loadedXML != nullptr; }

void Contents::setUp(Callback callback, bool langSwitch, bool translate, rt::Stage* stage, bool loadConfig) {
    onLoaded = std::move(callback);
    config = rt::make<Config>();
    if (loadConfig) {
        const QString text = readShipped(configFile);
        // The parsed result is discarded: this pass exists so that a malformed file is reported
        // with its name, as apply parses the text again without one. Blank text is swapped for an
        // empty element, which makes a blank configuration acceptable.
        parseShipped(configFile, text.trimmed().isEmpty() ? QStringLiteral("<config/>") : text);
        config->apply(text);
    }
    lang = rt::make<Language>();
    langEnabled = langSwitch;
    // Translation needs the language module, so with langSwitch off this is false whatever
    // translate says. getPage relies on that when it uses lang without a null check.
    autoLangUpdate = langSwitch && translate;
    // The stage and the language object must be in place before loadLang, which uses both.
    myStage = stage;
    loadLang();
    loadXML();
}

void Contents::loadLang() {
    // The stage is handed over only when texts are to be translated automatically; otherwise the
    // language object gets null.
    if (langEnabled) lang->setUp(langFile, autoLangUpdate ? myStage.get() : nullptr);
}

void Contents::loadXML() {
    const QString text = readShipped(dataFile);
    if (text.trimmed().isEmpty()) throw rt::Error(dataFile + QStringLiteral(" is missing or empty: there are no pages to show"));
    xmlLoaded(text);
}

void Contents::xmlLoaded(const QString& text) {
    loadedXML = parseShipped(dataFile, text);
    // The mere presence of a debug element turns the mode on; its content is not read.
    isDebug = loadedXML->elements(QStringLiteral("debug"))->length() > 0;
    // Without this a reload would append a second set of pages behind the first.
    pages.clear();
    const auto pageElements = loadedXML->elements(QStringLiteral("page"));
    for (const rt::Ref<rt::XML>& page : pageElements->nodes())
        pages.push_back(rt::make<PageData>(page.get()));
    if (onLoaded) {
        // The callback is moved out and the member cleared before the call, so a reload started
        // from inside it, such as getPage in debug mode, does not run it again.
        auto callback = std::move(onLoaded);
        onLoaded = nullptr;
        callback();
    }
    // After the flag is set, reloads rebuild the pages without announcing them again.
    if (!xmlLoadedOnce) eventDispatcher->dispatchEvent(rt::make<ContentsEvent>());
    xmlLoadedOnce = true;
}

void Contents::addMoreData(const QString& pagesText) {
    const auto list = rt::XMLList::parse(pagesText);
    for (const rt::Ref<rt::XML>& element : list->nodes()) {
        // The parsed list can hold nodes other than elements, such as text between the pages, and
        // these describe no page.
        if (element->kind() != rt::XML::Kind::Element) continue;
        auto page = rt::make<PageData>(element.get());
        // Dropping before appending moves a replaced page to the end: A, B, C with a new A becomes
        // B, C, A.
        dropPage(page->id);
        pages.push_back(page);
    }
}

// As the record is shared, changes the caller makes to it afterwards show up in later copies from
// getPage.
void Contents::addSinglePageData(const rt::Ref<PageData>& page) {
    dropPage(page->id);
    pages.push_back(page);
}

bool Contents::dropPage(const QString& id) {
    for (auto it = pages.begin(); it != pages.end(); ++it)
        if ((*it)->id == id) {
            // Erasing invalidates the iterator, so the loop must end here; a second page with the
            // same id would stay.
            pages.erase(it);
            return true;
        }
    return false;
}

rt::Ref<PageData> Contents::getPage(const QString& id, bool noTranslation) {
    if (isDebug) {
        rt::trace(QStringLiteral("Debug mode. Warning: Debug mode will remove all pages that added dynamicaly like News nad webGalleries!"));
        // The language is reloaded along with the pages, so edits to either file show at the next
        // request.
        loadLang();
        xmlLoaded(readShipped(dataFile));
    }
    rt::Ref<PageData> copy;
    for (const auto& page : pages)
        if (page->id == id) {
            copy = page->clone();
            break;
        }
    // An unknown id gives a blank record instead of null, so callers tell a missing page by its
    // empty fields.
    if (!copy) return rt::make<PageData>();
    if (autoLangUpdate && !noTranslation) {
        // The text itself is the lookup key; a text without an entry comes back undefined and
        // stays as it is.
        auto translate = [](QString& value) {
            const rt::Value text = lang->t->get(value);
            if (!text.isUndefined()) value = text.toString();
        };
        translate(copy->musicURL);
        translate(copy->imageTarget);
        translate(copy->title);
        translate(copy->content);
        for (const auto* links : {copy->links1.get(), copy->links2.get()})
            for (int i = 0; i < links->length(); ++i) {
                auto* link = links->at(i).as<LinkData>();
                translate(link->name);
                // Ids are translated too, so a language can send a link to a different page.
                translate(link->id);
            }
        for (int i = 0; i < copy->images->length(); ++i) translate(copy->images->at(i).as<ImageData>()->text);
    }
    return copy;
}

// Level 0 makes History::pushHistory cut the stack to nothing first, so going home leaves home as
// the only entry.
rt::Ref<LinkData> Contents::homeLink() {
    auto link = rt::make<LinkData>();
    link->id = homeID;
    link->level = 0;
    return link;
}

rt::Ref<PageData> Contents::homePage() { return getPage(homeID); }

QString Contents::exportAll() {
    QString all = QStringLiteral("");
    for (const auto& page : pages) all += page->exportXml()->toXMLString() + QLatin1Char('\n');
    return all;
}

// The flag is tested first because lang is null until setUp has run.
bool Contents::hasThisLanguage(const QString& langID) { return langEnabled && lang->hasThisLangID(langID); }

void Contents::changeLanguage(const QString& langID) {
    if (!langEnabled) throw rt::Error(QStringLiteral("Lanuage is not enabled yet."));
    rt::trace(QStringLiteral("languageID  : ") + langID);
    lang->changeLanguage(langID);
}

void Contents::reset() {
    // A new dispatcher is how the old listeners are dropped. The home id and the file paths are
    // not reset and keep whatever was assigned to them.
    eventDispatcher = rt::make<ContentEventDispatcher>();
    loadedXML = nullptr;
    onLoaded = nullptr;
    lang = nullptr;
    langEnabled = autoLangUpdate = isDebug = xmlLoadedOnce = false;
    pages.clear();
    myStage = nullptr;
    config = nullptr;
}
