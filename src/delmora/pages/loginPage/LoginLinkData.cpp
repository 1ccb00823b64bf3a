/*
 * Passes the symbol through closeRows before the DynamicLinks constructor receives it; the base
 * class does the rest.
 */
#include "LoginLinkData.h"

#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

LoginLinkData::LoginLinkData() : LoginLinkData(rt::Symbol::of<LoginLinkData>()) {}

LoginLinkData::LoginLinkData(const rt::Symbol* art) : DynamicLinks(closeRows(art)) {}

RT_REGISTER_CLASS(LoginLinkData, "delmora.pages.loginPage.LoginLinkData", "Layout.DynamicLinks")
