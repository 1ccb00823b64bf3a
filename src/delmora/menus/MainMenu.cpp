/*
 * Prepares the letter-type chooser once, in the constructor, and takes it off the bar. A click on
 * the new-letter button wraps that detached clip in pop-up content. A click on a choice first
 * stores the letter kind in NewMailPageManager, then closes the pop-up and dispatches the compose
 * page's link for a listener to act on. Parts absent from the art stay null and are skipped.
 */
#include "MainMenu.h"

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "Tolvar/Obj.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "delmora/pages/newMail/NewMailPageManager.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenu.h"
#include "popForm/PopMenuContent.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"

MainMenu::MainMenu() : MainMenu(rt::Symbol::of<MainMenu>()) {}

MainMenu::MainMenu(const rt::Symbol* art) : TopMenuMovieClip(art) {
    // This one link object is reused by every choice; the letter kind does not travel in it but
    // through NewMailPageManager.
    link_newMail = rt::make<LinkData>();
    link_newMail->level = 2;
    link_newMail->id = Constants::link_new_mail;
    button_new_mail = button(QStringLiteral("newMail_mc"), this);
    if (button_new_mail) button_new_mail->addEventListener(rt::MouseEvent::CLICK, this, &MainMenu::selectNewMailType);
    typeSelectorMC = Obj::get<rt::MovieClip>(QStringLiteral("type_selector_mc"), this);
    // button() accepts a null parent, so without a chooser these three stay null and the checks
    // below skip them.
    button_pen = button(QStringLiteral("pen_mc"), typeSelectorMC.get());
    button_text = button(QStringLiteral("text_mc"), typeSelectorMC.get());
    buton_file = button(QStringLiteral("file_mc"), typeSelectorMC.get());
    if (button_pen) button_pen->addEventListener(rt::MouseEvent::CLICK, this, &MainMenu::selectMailType_pen);
    if (button_text) button_text->addEventListener(rt::MouseEvent::CLICK, this, &MainMenu::selectMailType_text);
    if (buton_file) buton_file->addEventListener(rt::MouseEvent::CLICK, this, &MainMenu::selectMailType_file);
    caption(button_pen.get(), QStringLiteral("new_mail_pen"));
    caption(button_text.get(), QStringLiteral("new_mail_text"));
    caption(buton_file.get(), QStringLiteral("new_mail_file"));
    // Removal comes after the lookups by name; the member reference keeps the chooser alive while
    // it is off the display list.
    if (typeSelectorMC) Obj::remove(typeSelectorMC.get());
}

void MainMenu::selectNewMailType() {
    if (!popMenu) return;
    // The handler passed below is null because the choices report through their own click
    // listeners.
    auto content = rt::make<PopMenuContent>(QString(), nullptr, std::vector<rt::Value>{rt::Value(Hints::backButtonInvisible())},
                                            typeSelectorMC);
    popMenu->popUp2(Lang::t(QStringLiteral("select_new_mail_type")), nullptr, content, 0, nullptr);
}

void MainMenu::selectMailType_text() {
    // The kind is set before the link is dispatched, so a page opened by that event already finds
    // it.
    NewMailPageManager::changeNewMailPageType(Constants::LetterDraftTypeKinds_WebEditor);
    openTheNewMailPage();
}

void MainMenu::selectMailType_pen() {
    NewMailPageManager::changeNewMailPageType(Constants::LetterDraftTypeKinds_Doodle);
    openTheNewMailPage();
}

void MainMenu::selectMailType_file() {
    NewMailPageManager::changeNewMailPageType(Constants::LetterDraftTypeKinds_FileEditor);
    openTheNewMailPage();
}

void MainMenu::openTheNewMailPage() {
    if (popMenu) popMenu->close();
    dispatchEvent(rt::make<AppEventContent>(link_newMail, false, true));
}

RT_REGISTER_CLASS(MainMenu, "delmora.menus.MainMenu", "delmora.menus.TopMenuMovieClip")
