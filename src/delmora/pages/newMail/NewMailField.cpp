/*
 * Gives the compose form's labelled rows a class of their own, registered under a name with
 * InsertText as base, and adds no behaviour to it.
 */
#include "NewMailField.h"

#include "Tolvar/FarsiInputCorrection.h"
#include "Tolvar/ScrollQV.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

NewMailField::NewMailField() : NewMailField(rt::Symbol::of<NewMailField>()) {}
NewMailField::NewMailField(const rt::Symbol* art) : InsertText(art) {}
NewMailField::~NewMailField() = default;

RT_REGISTER_CLASS(NewMailField, "delmora.pages.newMail.NewMailField", "delmora.displayElements.InsertText")
