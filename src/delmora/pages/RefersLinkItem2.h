#pragma once
// One referral in the referral-history tab: the sender's picture and the row number at the
// right, the receiver's at the left, the two names, the referral text (markup removed) or the
// drawing made with the pen, and the date; the row grows with its text, and again when the
// drawing arrives.
#include "Layout/LinkItem.h"

class LetterReferDetailModel;
class LightImage;
class PreLoaderDM;

class RefersLinkItem2 : public LinkItem {
    RT_OBJECT("delmora.pages::RefersLinkItem2")
public:
    RefersLinkItem2();
    explicit RefersLinkItem2(const rt::Symbol* art);

    void setUp(const rt::Ref<LinkData>& link) override;
    /// What the date line shows: the server's date text and the words for "sent"; nothing for a
    /// referral without a date.
    static QString dateLine(const QString& receiveDateStandard);

    rt::Ref<LightImage> senderImage;
    rt::Ref<LightImage> receiverImage;
    rt::Ref<TitleText> senderName;
    rt::Ref<TitleText> receiverName;
    rt::Ref<TitleText> dateMC;
    rt::Ref<TitleText> rowMC;
    rt::Ref<rt::MovieClip> backMC;
    rt::Ref<rt::MovieClip> chipMC;
    rt::Ref<TitleText> referTextMC;
    rt::Ref<LetterReferDetailModel> selectedrefer;
    rt::Ref<LightImage> myPenImage;
    rt::Ref<PreLoaderDM> preLoaderMC;

private:
    void findParts();
    void updateBackHeight();
    double artWidth_ = 0;
};
