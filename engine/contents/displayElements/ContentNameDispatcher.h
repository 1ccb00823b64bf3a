#pragma once
// A button clip whose instance name is the id of the page it opens; the name
// "backButtonDispatcher" makes it a back button. Clips that kept an automatic instance name do
// nothing. Art-only variants (ContentNameDispatcher_1, ContentNameDispatcher2) only change the look.
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"

class ContentNameDispatcher : public rt::MovieClip {
    RT_OBJECT("contents.displayElements::ContentNameDispatcher")
public:
    static inline const QString backButtonDispatcher = QStringLiteral("backButtonDispatcher");

    ContentNameDispatcher();
    explicit ContentNameDispatcher(const rt::Symbol* art);

    /// History level of the links it makes.
    int defaultLevel = 1;
    /// The links it makes ask for a reload.
    bool refresh = false;

    virtual void generateLink(rt::MouseEvent& event);
};
