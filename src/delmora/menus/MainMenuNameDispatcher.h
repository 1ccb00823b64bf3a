#pragma once
// A button of the top bar that opens the page named by its instance name at history depth 2, so
// that the back arrow leads from it to the page before. The art variants MainMenuNameDispatcher1
// and MainMenuNameDispatcher2 only change the look.
#include "contents/displayElements/ContentNameDispatcher.h"

class MainMenuNameDispatcher : public ContentNameDispatcher {
    RT_OBJECT("delmora.menus::MainMenuNameDispatcher")
public:
    MainMenuNameDispatcher();
    explicit MainMenuNameDispatcher(const rt::Symbol* art);
};
