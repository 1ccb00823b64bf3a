#pragma once
// The engine's configuration: defaults here, overridden by the child elements of
// "Data/config.xml", each converted by the type of the field it names. Names that are no field
// become extra settings, read with get(name). The record also keeps the design and the current
// stage rectangles and derives the rectangles between them.
#include <QString>

#include "runtime/core/Object.h"
#include "runtime/display/Rectangle.h"

class Config : public rt::Object {
    RT_OBJECT("contents::Config")
public:
    Config();

    QString domain = QStringLiteral("");
    QString wsdl = QStringLiteral("");
    double maximomStageWidth = 0;
    double maximomStageHeight = 0;
    bool debug1 = false;
    bool debug2 = false;
    bool debug3 = false;
    bool debug4 = false;
    double debugStageHeight = 0;
    double debugStageWidth = 0;
    double internal_menu_height_top = 0;
    double internal_menu_height_bottom = 0;
    double internal_menu_width_left = 0;
    double internal_menu_width_right = 0;
    /// Skips the intro, the page animations and the version check.
    bool skipAnimations = false;
    /// Base address of the version-description files.
    QString version_controll_url = QStringLiteral("http://updates.delmora.example/versionControl/");

    /// The design stage: set once (while its width is 0), later values are ignored.
    rt::Rectangle stageOrgRect() const { return _stageOrgiginalRect; }
    void setStageOrgRect(const rt::Rectangle& r);
    /// The current stage, set whenever the stage size changes.
    rt::Rectangle stageRect() const { return _stageRect; }
    void setStageRect(const rt::Rectangle& r);
    /// (0, 0, current − design width, current − design height).
    rt::Rectangle deltaStageRect() const;
    /// The current stage in the coordinates of the design area centred in it.
    rt::Rectangle stageMovedRect() const;
    /// The current stage less the room the menus take at its four edges.
    rt::Rectangle pageRect() const;

    /// Reads the file at `path` (relative to the application folder) and applies its settings.
    void load(const QString& path);
    /// Applies the settings of a configuration document's text.
    void apply(const QString& xmlText);

    bool isDynamic() const override { return true; }

private:
    rt::Rectangle _stageRect;
    rt::Rectangle _stageOrgiginalRect;
};
