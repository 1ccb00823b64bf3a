/*
 * Sets the history threshold of the inherited back arrow to two entries; all other behaviour comes
 * from BackMenuManager.
 */
#include "DelmoraBackMenuManager.h"

#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

DelmoraBackMenuManager::DelmoraBackMenuManager() : DelmoraBackMenuManager(rt::Symbol::of<DelmoraBackMenuManager>()) {}

DelmoraBackMenuManager::DelmoraBackMenuManager(const rt::Symbol* art) : BackMenuManager(art) { minHistoryRequired = 2; }

RT_REGISTER_CLASS(DelmoraBackMenuManager, "DelmoraBackMenuManager", "appManager.pageManager.BackMenuManager")
