#pragma once
// What a row of the attachments list reads back from its link: the attachment's id and whether
// it is the first row, the one that carries the column titles.
#include "runtime/core/Object.h"

class AttachInfo : public rt::Object {
    RT_OBJECT("delmora.pages.attaches::AttachInfo")
public:
    int LetterAttachmentId = 0;
    bool isTheFirstOne = false;
};
