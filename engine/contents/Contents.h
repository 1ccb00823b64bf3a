#pragma once
// The content registry: at start-up it reads, synchronously, the configuration
// "Data/config.xml", the language file "Data/language.xml" when the language module is on and
// the page table "Data/data.xml", and keeps the pages. Every part of the system asks it for
// pages by id and gets a deep copy; pages made at run time are registered here.
//
// A page table that is missing, empty or not well formed, and a configuration that is not well
// formed, stop start-up: setUp throws an rt::Error that says which file and why.
#include <QString>
#include <functional>
#include <vector>

#include "ContentEventDispatcher.h"
#include "runtime/core/Ref.h"

namespace rt {
class Stage;
class XML;
}  // namespace rt
class Config;
class Language;
class LinkData;
class PageData;

class Contents {
public:
    using Callback = std::function<void()>;

    static rt::Ref<ContentEventDispatcher> eventDispatcher;
    static QString homeID;
    static unsigned id_music;
    static unsigned id_music2;
    static unsigned id_soundEffects;
    static QString dataFile;
    static rt::Ref<rt::XML> loadedXML;
    static Callback onLoaded;
    static rt::Ref<Language> lang;
    static QString langFile;
    static bool langEnabled;
    static bool autoLangUpdate;
    static bool isDebug;
    static bool xmlLoadedOnce;
    static std::vector<rt::Ref<PageData>> pages;
    static rt::Ref<rt::Stage> myStage;
    static rt::Ref<Config> config;
    static QString configFile;

    static bool isReady();
    /// Reads the files and calls `onLoaded` (then the ready event) before it returns.
    static void setUp(Callback onLoaded = nullptr, bool langEnabled = false, bool autoLangUpdate = true,
                      rt::Stage* stage = nullptr, bool loadConfig = false);
    /// Adds or replaces pages from a text of `page` elements side by side.
    static void addMoreData(const QString& pagesText);
    /// Replaces the first page of the same id and appends this record itself (not a copy).
    static void addSinglePageData(const rt::Ref<PageData>& page);
    /// A deep copy of the first page of that id (translated unless told not to); an empty
    /// record when there is none.
    static rt::Ref<PageData> getPage(const QString& id, bool noTranslation = false);
    /// A new link to the home page, level 0.
    static rt::Ref<LinkData> homeLink();
    static rt::Ref<PageData> homePage();
    /// Every page as its XML text, one per line.
    static QString exportAll();
    static bool hasThisLanguage(const QString& langID);
    /// Throws "Lanuage is not enabled yet." while the language module is off.
    static void changeLanguage(const QString& langID);

    /// Forgets everything read and every listener (tests start each case afresh).
    static void reset();

private:
    static void loadLang();
    static void loadXML();
    static void xmlLoaded(const QString& text);
    static bool dropPage(const QString& id);
};
