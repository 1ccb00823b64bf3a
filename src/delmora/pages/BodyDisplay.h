#pragma once
// The body of the opened letter: a busy indicator and a percentage while the body pipeline works,
// the error text when it fails, and the PDF itself in the native web view laid over the display
// once it is ready; the indicator turns on until the view has drawn the page in sight. The web
// view is drawn above everything, so the display takes it off the stage whenever a pop-up window
// is open, something covers the display or its tab is hidden (`hide`), and moves it every frame
// to follow the display.
//
//   body->setUp(area);           // once the contents panel is laid out
//   body->setUp2(mail);          // each letter; reLoad() asks again past the stored copy
//
// On Android an optional PDF-reader extension, found by class name, hands the file to another
// application instead; without it (always, on the profiles this runtime has) the web view shows it.
#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class File;
class MouseEvent;
class StageWebView;
class TextField;
}  // namespace rt
class BodyManagerEvent;
class InboxModel;

/// What the optional PDF-reader extension offers.
class PDFReaderExtension : public rt::Object {
    RT_OBJECT("delmora.pages::PDFReaderExtension")
public:
    virtual bool hasPDFApplication(const rt::Ref<rt::File>& file) = 0;
    virtual void openPDF(const rt::Ref<rt::File>& file) = 0;
};

class BodyDisplay : public rt::MovieClip {
    RT_OBJECT("delmora.pages::BodyDisplay")
public:
    /// The class name the extension registers under.
    static inline const QString pdfReaderClassName = QStringLiteral("com.delmora.extensions.PDFReader");

    BodyDisplay();
    explicit BodyDisplay(const rt::Symbol* art);

    void setUp(const rt::Rectangle& area);
    /// Shows the body of the letter; a null letter only resets the display to its busy state.
    void setUp2(const rt::Ref<InboxModel>& mail, bool useCache = true);
    /// Asks again, past a recent stored copy.
    void reLoad();
    /// Detaches the display from the pipeline and takes the web view off the stage.
    void unLoad();

    /// While true the web view stays off the stage.
    bool hide = false;

    rt::Ref<rt::MovieClip> hintMC;
    rt::Ref<rt::TextField> hintText;
    rt::Ref<rt::MovieClip> preLoaderMC;
    rt::Ref<rt::MovieClip> sheetMC;
    rt::Ref<InboxModel> myMail;
    rt::Ref<rt::File> pdfFile;
    bool pdfLoaderSupports = false;

    /// The one web view of every display; made on first use and never disposed, not even when
    /// the program ends (the platform takes it down with the window).
    static inline rt::StageWebView* webView = nullptr;

    void showPDF(BodyManagerEvent& event);
    void noPDF(BodyManagerEvent& event);
    void proccess(BodyManagerEvent& event);

private:
    void controllWebplace();
    void actionOnPDFforAndroid(rt::MouseEvent& event);
    void removedFromStage();
    rt::Ref<PDFReaderExtension> newReader() const;

    /// The busy indicator shows until the web view has drawn the PDF it loads.
    bool waitingForPage_ = false;
};
