#pragma once
// One entry of the side menu: a list item bound to a link whose title shows the entry's name and,
// once the counters have run, its unread letters in parentheses. The art variants
// DynamicMenuElement_1 (a top-level entry) and DynamicMenuElement_2 (an indented sub-entry) only
// change the look; a top-level entry's art holds an EntryIcon, which the list item fills with the
// picture its link names.
#include "Layout/LinkItem.h"

class FolderCount;

class DynamicMenuElement : public LinkItem {
    RT_OBJECT("delmora.menu.sliderMenuContents::DynamicMenuElement")
public:
    DynamicMenuElement();
    explicit DynamicMenuElement(const rt::Symbol* art);

    void setUp(const rt::Ref<LinkData>& link) override;
    /// Shows the count: the name alone, or the name and " (unread)". A letter total that grew
    /// since the last count rings the inbox tone. The inbox flag is what the counters pass; a
    /// growing total rings for any box.
    void setUp2(const rt::Ref<FolderCount>& count, bool inbox = true);

    /// The entry's name, from its link.
    QString myTitleStr;
    /// The letter total of the previous count; -1 before the first.
    int lastCount = -1;

private:
    QString shownTitle_;  // what the title shows, so that an unchanged count is not drawn again
};
