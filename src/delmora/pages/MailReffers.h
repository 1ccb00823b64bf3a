#pragma once
// The older referral-history panel of a letter: referrals fetched 10 at a time, each drawn into
// a bitmap by one hidden RefferText, stacked in a kinetic list that grows while its end is in
// view. A referral drawn with the pen opens its drawing on a tap. Once hidden the panel stops
// checking its list and asks the server for nothing more.
#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

#include <vector>

namespace rt {
class Sprite;
}
class GetLetterReferReq;
class LetterReferDetailModel;
class PreLoaderDM;
class RefferText;
class ScrollQV;

class MailReffers : public rt::MovieClip {
    RT_OBJECT("delmora.pages::MailReffers")
public:
    MailReffers();
    explicit MailReffers(const rt::Symbol* art);

    void setUp(const rt::Rectangle& area);
    void setUp2(const QString& letterCode);
    void setVisible(bool value) override;

    rt::Ref<rt::MovieClip> bannerMC;
    rt::Ref<rt::MovieClip> titleMC;
    rt::Ref<rt::MovieClip> listMC;
    rt::Ref<RefferText> referCreator;
    rt::Ref<ScrollQV> listScrollQV;
    rt::Rectangle listRect;
    rt::Rectangle myAreaRect;
    std::vector<rt::Ref<LetterReferDetailModel>> myListA;
    std::vector<rt::Ref<rt::Sprite>> myRefersDisplay;
    rt::Ref<rt::MovieClip> detector;
    rt::Ref<GetLetterReferReq> refferLoader;
    unsigned loadedRefer = 0;
    unsigned referPerLoad = 10;
    unsigned totalRefers = 10000;
    QString myLetterCode;

private:
    void createList();
    void beginLoading();
    void check();
    void createRow();
    void request();
    void loaded();
    void noConnection();
    void rowTapped(rt::Event& event);
    void stopChecking();
    /// Shows or hides the end detector, its busy indicator turning only while it shows.
    void showDetector(bool shown);

    rt::Ref<PreLoaderDM> detectorBusy_;
};
