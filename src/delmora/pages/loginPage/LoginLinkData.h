#pragma once
// The login page's position list. Its rows sit close on every sign-in of a run, and making it
// sets the shared vertical gap of lists made after it to 0, as the workbench's list does.
#include "Layout/DynamicLinks.h"

class LoginLinkData : public DynamicLinks {
    RT_OBJECT("delmora.pages.loginPage::LoginLinkData")
public:
    LoginLinkData();
    explicit LoginLinkData(const rt::Symbol* art);
};
