/*
 * Makes the clip from its class's own symbol when no art is given, and registers it by name.
 */
#include "Layout/DynamicLinksNoList.h"

#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

DynamicLinksNoList::DynamicLinksNoList() : DynamicLinksNoList(rt::Symbol::of<DynamicLinksNoList>()) {}

RT_REGISTER_CLASS(DynamicLinksNoList, "Layout.DynamicLinksNoList", "rt.display.MovieClip")
