#pragma once
// The tab bar of an opened letter: contents, notes, referral history and attachments, then refer
// and more. The opened letter wires the buttons and marks the tab shown.
#include "runtime/display/MovieClip.h"

class MailMenuButtons : public rt::MovieClip {
    RT_OBJECT("delmora.pages::MailMenuButtons")
public:
    MailMenuButtons();
    explicit MailMenuButtons(const rt::Symbol* art);

    /// Marks the button of the tab shown (null: none).
    void markTab(const rt::MovieClip* shown);

    rt::Ref<rt::MovieClip> erjaButton, moreButton, erjaatButton, yaddashtButton, viewMailMC, attachesButton;
};
