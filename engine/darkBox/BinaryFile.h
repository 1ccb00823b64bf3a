#pragma once
// The viewer's display of a file it cannot show: a fixed hint ("hint_txt": a file icon over a
// line saying so), centred in the content area.
#include "darkBox/DefaultImage.h"

class BinaryFile : public DefaultImage {
    RT_OBJECT("darkBox::BinaryFile")
public:
    BinaryFile();
    explicit BinaryFile(const rt::Symbol* art);

    void setUp(const rt::Rectangle& area) override;

    rt::Ref<rt::MovieClip> hintMC;
};
