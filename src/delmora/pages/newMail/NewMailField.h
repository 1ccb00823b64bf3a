#pragma once
// The labelled row of the compose form and of the search forms: a titled row ("title_txt",
// "content_txt", "devider_mc") in the composer's look, with all its behaviour from InsertText.
//
//   auto subject = Obj::get<NewMailField>(QStringLiteral("mozu_mc"), form);
//   subject->setUp(Lang::t(QStringLiteral("mozu")), QString(), width, true);
#include "delmora/displayElements/InsertText.h"

class NewMailField : public InsertText {
    RT_OBJECT("delmora.pages.newMail::NewMailField")
public:
    NewMailField();
    explicit NewMailField(const rt::Symbol* art);
    ~NewMailField() override;
};
