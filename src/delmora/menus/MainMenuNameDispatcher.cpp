/*
 * Sets the inherited defaultLevel to 2 after the base constructor has run, so the base's own value
 * is replaced; all other behaviour is inherited.
 */
#include "MainMenuNameDispatcher.h"

#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

MainMenuNameDispatcher::MainMenuNameDispatcher() : MainMenuNameDispatcher(rt::Symbol::of<MainMenuNameDispatcher>()) {}

MainMenuNameDispatcher::MainMenuNameDispatcher(const rt::Symbol* art) : ContentNameDispatcher(art) { defaultLevel = 2; }

RT_REGISTER_CLASS(MainMenuNameDispatcher, "delmora.menus.MainMenuNameDispatcher", "contents.displayElements.ContentNameDispatcher")
