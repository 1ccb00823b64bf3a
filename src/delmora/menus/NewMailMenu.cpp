/*
 * Gathers the bar's buttons and those of two small menus, then detaches both menus so that
 * openWith can show either one as pop-up content. The inner buttons get a click listener here that
 * only closes the pop-up; the action behind a choice comes from listeners bound elsewhere.
 */
#include "NewMailMenu.h"

#include "Tolvar/Obj.h"
#include "popForm/PopMenu.h"
#include "popForm/PopMenuContent.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"

NewMailMenu::NewMailMenu() : NewMailMenu(rt::Symbol::of<NewMailMenu>()) {}

NewMailMenu::NewMailMenu(const rt::Symbol* art) : TopMenuMovieClip(art) {
    button_moreMC = button(QStringLiteral("more_mc"), this);
    button_sendMC = button(QStringLiteral("send_mc"), this);
    button_saveMC = button(QStringLiteral("save_mc"), this);
    button_refreshMC = button(QStringLiteral("refresh_mc"), this);
    button_attachMC = button(QStringLiteral("attach_mc"), this);
    menuPenMC = Obj::get<rt::MovieClip>(QStringLiteral("new_main_1_mc"), this);
    menuMC = Obj::get<rt::MovieClip>(QStringLiteral("new_main_2_mc"), this);
    button_doodle_them = button(QStringLiteral("doodle_them_mc"), menuPenMC.get());
    button_fastRefer1 = button(QStringLiteral("fast_refer_mc"), menuPenMC.get());
    button_fastSign1 = button(QStringLiteral("fast_sign_mc"), menuPenMC.get());
    // Both small menus use the same child names, so each lookup is confined to its own parent and
    // the results are kept in separate members.
    button_fastRefer2 = button(QStringLiteral("fast_refer_mc"), menuMC.get());
    button_fastSign2 = button(QStringLiteral("fast_sign_mc"), menuMC.get());
    // An entry is null when its button or its whole menu is absent from the art, hence the check
    // inside the loop.
    for (rt::MovieClip* inner : {button_doodle_them.get(), button_fastRefer1.get(), button_fastSign1.get(), button_fastRefer2.get(),
                                 button_fastSign2.get()}) {
        if (inner) inner->addEventListener(rt::MouseEvent::CLICK, this, &NewMailMenu::closePopmenu);
    }
    caption(button_doodle_them.get(), QStringLiteral("change_pen"));
    caption(button_fastRefer1.get(), QStringLiteral("fast_refer"));
    caption(button_fastRefer2.get(), QStringLiteral("fast_refer"));
    caption(button_fastSign1.get(), QStringLiteral("fast_sign"));
    caption(button_fastSign2.get(), QStringLiteral("fast_sign"));
    // The small menus show only in the pop-up, never on the bar.
    if (menuPenMC) Obj::remove(menuPenMC.get());
    if (menuMC) Obj::remove(menuMC.get());
}

// Both menus share the one pop-up. The button list is empty and no handler is given, since the
// choices are real buttons inside the clip with click listeners of their own.
void NewMailMenu::openWith(const rt::Ref<rt::MovieClip>& smallMenu) {
    if (popMenu) popMenu->popUp2(QString(), nullptr, rt::make<PopMenuContent>(QString(), nullptr, std::vector<rt::Value>{}, smallMenu), 0);
}

void NewMailMenu::openMenu() { openWith(menuMC); }
void NewMailMenu::openMenuPen() { openWith(menuPenMC); }

void NewMailMenu::closePopmenu() {
    // Only the pop-up closes; the members still hold the small menus, so they can be opened again.
    if (popMenu) popMenu->close();
}

RT_REGISTER_CLASS(NewMailMenu, "delmora.menus.NewMailMenu", "delmora.menus.TopMenuMovieClip")
