#pragma once
// The application's back arrow in the top bar. The home entry and the first page opened from it
// are the root of the history, so the arrow shows only while the history holds more than two
// entries: one page deeper than a page the side menu opens.
#include "appManager/pageManager/BackMenuManager.h"

class DelmoraBackMenuManager : public BackMenuManager {
    RT_OBJECT("DelmoraBackMenuManager")
public:
    DelmoraBackMenuManager();
    explicit DelmoraBackMenuManager(const rt::Symbol* art);
};
