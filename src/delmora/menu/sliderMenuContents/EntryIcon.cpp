#include "EntryIcon.h"

#include <QDir>

#include "Tolvar/Obj.h"
#include "runtime/art/SvgImage.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Error.h"
#include "runtime/storage/File.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Paths.h"

EntryIcon::EntryIcon() : EntryIcon(rt::Symbol::of<EntryIcon>()) {}

EntryIcon::EntryIcon(const rt::Symbol* art) : Image(art) {}

QString EntryIcon::drawablePath(const QString& address) {
    if (!address.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) return {};
    QString path;
    try {
        path = QDir::cleanPath(rt::File::applicationDirectory()->resolvePath(address)->nativePath());
    } catch (const rt::Error&) {
        return {};
    }
    // An absolute path resolves to itself: the page table may only name the application's files.
    if (!path.startsWith(QDir::cleanPath(rt::Paths::applicationDirectory()) + QLatin1Char('/'))) return {};
    return rt::SvgImage::canDraw(path) ? path : QString();
}

void EntryIcon::setUp(const QString& address, bool, double, double, double, double, bool) {
    URL = address;
    const QString path = drawablePath(address);
    if (path == shownPath_ && (picture_ || path.isEmpty())) return;
    if (picture_) removeChild(picture_.get());
    picture_ = nullptr;
    shownPath_ = path;
    auto* fallback = Obj::get<rt::DisplayObject>(QStringLiteral("default_mc"), this);
    if (fallback) fallback->setVisible(path.isEmpty());
    if (path.isEmpty()) return;
    auto* area = Obj::get<rt::DisplayObject>(QStringLiteral("area"), this);
    const double side = area ? area->width() : 36;
    picture_ = rt::make<rt::SvgImage>(path, side, side);
    picture_->setX(area ? area->x() : -side / 2);
    picture_->setY(area ? area->y() : -side / 2);
    addChild(picture_.get());
}

RT_REGISTER_CLASS(EntryIcon, "delmora.menu.sliderMenuContents.EntryIcon", "appManager.displayContentElemets.Image")
