#pragma once
// One counter of the older workbench's strip: its picture (a frame of the clip), its title and
// its value in a number badge (zero hidden).
//
// Art: one frame per picture, a text field "title_txt" alone in a clip of that name, and a
// PopNumber as a direct child.
#include <QString>

#include "runtime/display/MovieClip.h"

namespace rt {
class TextField;
}
class PopNumber;

class UnreadElement : public rt::MovieClip {
    RT_OBJECT("delmora.pages.mizKaar::UnreadElement")
public:
    UnreadElement(const QString& title = QString(), unsigned count = 0, unsigned frame = 1);

    rt::Ref<rt::TextField> titleTF;
    rt::Ref<PopNumber> unReads;
    QString myTitle;
};
