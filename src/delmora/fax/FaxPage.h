#pragma once
// The fax form shown in the large pop-up: the letter's number, the box for the fax numbers (the
// keyboard of digits and punctuation; several numbers separated by commas), the attachments check box, and the send
// and back buttons.
#include <functional>

#include "runtime/display/MovieClip.h"

namespace rt {
class TextField;
}
class PopButton;

class FaxPage : public rt::MovieClip {
    RT_OBJECT("delmora.fax::FaxPage")
public:
    FaxPage(const QString& title, const QString& numbers, bool sendAttachment, std::function<void()> onDone,
            std::function<void()> onFaild);
    FaxPage(const rt::Symbol* art, const QString& title, const QString& numbers, bool sendAttachment,
            std::function<void()> onDone, std::function<void()> onFaild);

    /// What the number box holds.
    QString number() const;
    /// Whether the check box is ticked (not on its first frame).
    bool sendAttachment() const;

    rt::Ref<rt::TextField> letterTitleTF;
    rt::Ref<rt::TextField> numbersTF;
    rt::Ref<PopButton> submitMC;
    rt::Ref<PopButton> canselMC;
    rt::Ref<rt::MovieClip> sendAttachMC;
    std::function<void()> onDone;
    std::function<void()> onFaild;

private:
    void toggle();
    void submit();
    void cansel();
};
