#pragma once
// The viewer's display of a PDF: the stored file in the native web view over the content area,
// on a white sheet. The native view is drawn above everything, so every frame it is taken off the
// stage while something covers the display (a pop-up, a menu) and put back when it is uncovered.
// Each hide drops the document with a fresh, empty web view. On Android the file goes to the
// system's own reader instead and the viewer closes.
#include "darkBox/DefaultImage.h"

namespace rt {
class File;
class StageWebView;
}  // namespace rt

class WebOpener : public DefaultImage {
    RT_OBJECT("darkBox::WebOpener")
public:
    WebOpener();

    void setUp(const rt::Rectangle& area) override;
    /// Shows the PDF at the local path.
    void show(const QString& target = QString()) override;
    void hide() override;

    rt::Ref<rt::StageWebView> myStageWeb;
    rt::Ref<rt::File> pdftarget;
    bool stageVewIsOpened = false;

private:
    void controllStageRect();
    void openPDF();
    void controllStage();
    void unLoad();
};
