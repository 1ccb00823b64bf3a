#pragma once
// The login page's position list: a list whose construction sets the shared vertical gap of
// lists made after it to 0. The list being built keeps the gap it copied.
#include "Layout/DynamicLinks.h"

class LoginLinkData : public DynamicLinks {
    RT_OBJECT("delmora.pages.loginPage::LoginLinkData")
public:
    LoginLinkData();
    explicit LoginLinkData(const rt::Symbol* art);
};
