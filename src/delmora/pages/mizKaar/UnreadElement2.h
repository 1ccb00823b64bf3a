#pragma once
// One counter of the workbench: its picture (the clip's frame of the counter's ImageIndex), its
// name and its value, with a separator line under every counter but the last one made. It keeps
// no link: a tap on it opens nothing.
//
// Art: one frame per counter picture; title-text clips "name_mc" and "total_mc" and the line
// "my_line_mc".
#include "Layout/LinkItem.h"

class DashboardItemModel;

class UnreadElement2 : public LinkItem {
    RT_OBJECT("delmora.pages.mizKaar::UnreadElement2")
public:
    explicit UnreadElement2(bool flag = false);
    UnreadElement2(const rt::Symbol* art, bool flag);

    /// Shows the counter the link carries as its dynamic data.
    void setUp(const rt::Ref<LinkData>& link) override;

    rt::Ref<DashboardItemModel> item;
    rt::Ref<TitleText> nameMC;
    rt::Ref<TitleText> totalMC;
    rt::Ref<rt::MovieClip> myLineMC;

    /// The separator of the counter made last, hidden until another follows it.
    static rt::WeakRef<rt::MovieClip> lastLine;
};
