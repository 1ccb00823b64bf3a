#pragma once
// Checks, after every frame tick, that the picture a stage keeps from frame to frame (drawing only
// what changed) equals a full redraw of its screen. While it lives the stage draws every frame as
// a stage with a window does.
//
//   KeptPictureCheck check(*stage);
//   check.step("positions to workbench");
//   roottest::tap(enter);            // every tick from here on is checked
//   apptest::settle(40);
//   EXPECT_EQ(check.mismatches, 0);
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include "runtime/display/Stage.h"
#include "support/RootTestSupport.h"

namespace roottest {

class KeptPictureCheck {
public:
    explicit KeptPictureCheck(rt::Stage& stage) : stage_(&stage) {
        stage.setDrawsFrames(true);
        afterEachTick() = [this] { check(); };
    }
    ~KeptPictureCheck() {
        afterEachTick() = nullptr;
        stage_->setDrawsFrames(false);
    }
    KeptPictureCheck(const KeptPictureCheck&) = delete;
    KeptPictureCheck& operator=(const KeptPictureCheck&) = delete;

    /// Names what the following frames show, for the failure messages.
    void step(const QString& name) { step_ = name; }

    /// Compares the kept picture with a full redraw now.
    void check() {
        ++frames;
        const QImage kept = stage_->frameImage();
        const QImage whole = stage_->renderImage();
        const bool sameSize = kept.size() == whole.size();
        QRect differing = sameSize ? QRect() : whole.rect();
        int count = sameSize ? 0 : whole.width() * whole.height();
        for (int y = 0; sameSize && y < whole.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(kept.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
            for (int x = 0; x < whole.width(); ++x)
                if (a[x] != b[x]) {
                    ++count;
                    differing |= QRect(x, y, 1, 1);
                }
        }
        if (count == 0) return;
        // The pictures of the first few mismatches, to look at side by side.
        if (++mismatches <= 3) {
            const QString base = QStringLiteral("/tmp/delmora-kept-%1-%2").arg(QCoreApplication::applicationPid()).arg(mismatches);
            kept.save(base + QStringLiteral("-kept.png"));
            whole.save(base + QStringLiteral("-full.png"));
            ADD_FAILURE() << step_.toStdString() << ", frame " << frames << ": " << count << " pixels differ from a full redraw in ("
                          << differing.x() << ", " << differing.y() << ", " << differing.width() << " x " << differing.height()
                          << "); pictures " << base.toStdString() << "-kept.png and -full.png";
        }
    }

    int frames = 0;
    int mismatches = 0;

private:
    rt::Stage* stage_;
    QString step_;
};

}  // namespace roottest
