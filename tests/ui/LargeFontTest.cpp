// SPDX-License-Identifier: GPL-3.0-or-later
// At a large desktop font the windows grow by the layout factor, and so do
// the parts the style draws at one size: check box indicators, drop-down
// arrows, and the banner's title over the window's font. At a factor of 1
// they are the style's own.

#include "DialogsHarness.h"
#include "ui/CaptionFit.h"
#include "ui/FactorStyle.h"
#include "ui/Twips.h"
#include "ui/frmMain.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QStyleFactory>
#include <QStyleOption>

namespace kb {
namespace {

class LargeFont : public test::DialogsHarness {
protected:
    LargeFont() : plain_(QStyleFactory::create(QApplication::style()->name())) {
        InstallFactorStyle();
    }
    ~LargeFont() override { QApplication::setFont(desktop_); }

    // Indicator and arrow sizes as the windows get them, and as the plain
    // style gives them.
    struct Sizes {
        int indicator;
        int arrow;
    };
    static Sizes Of(const QStyle& style, QCheckBox& check, QComboBox& box) {
        QStyleOptionComboBox option;
        option.initFrom(&box);
        option.rect = box.rect();
        option.subControls = QStyle::SC_All;
        return {style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &check),
                style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &box)
                    .width()};
    }

    std::unique_ptr<QStyle> plain_;
    QFont desktop_ = QApplication::font();
};

TEST_F(LargeFont, TheStylesFixedPartsAndTheTitleGrowWithTheLayout) {
    struct Case {
        qreal points; // the desktop's font
        bool grows;   // to a factor above 1
    };
    for (const Case c : {Case{6, false}, Case{14, true}}) {
        SCOPED_TRACE(c.points);
        {
            QFont large = desktop_;
            large.setPointSizeF(c.points);
            QApplication::setFont(large);
        }
        AddEngine("Engine");
        StartUp();
        const int factor = LayoutFactor(*window);
        // A small font fits at a factor of 1 at 96 dpi, not at 144.
        if (!c.grows && factor != kUnitFactor) {
            window.reset();
            continue;
        }
        ASSERT_EQ(factor > kUnitFactor, c.grows) << factor;

        auto* check = Control<QCheckBox>("chkNoMonsters");
        auto* box = Control<QComboBox>("cmbSkill");
        const Sizes shown = Of(*QApplication::style(), *check, *box);
        const Sizes own = Of(*plain_, *check, *box);
        // Grown as the font grew over 9 pt, but no more than the layout.
        const int growth =
            std::clamp(qRound(QFontInfo(window->font()).pointSizeF() / 9.0 * kUnitFactor),
                       kUnitFactor, std::max(factor, kUnitFactor));
        const auto scaled = [growth](int pixels) {
            return qRound(static_cast<double>(pixels) * growth / kUnitFactor);
        };
        EXPECT_EQ(shown.indicator, scaled(own.indicator));
        EXPECT_EQ(shown.arrow, scaled(own.arrow));
        // At 96 dpi a 14 pt font holds at its size; at 144 dpi the screen
        // caps the factor and the font shrinks below 9 pt.
        EXPECT_EQ(growth > kUnitFactor, c.grows && QFontInfo(window->font()).pointSizeF() > 9.0);
        if (growth > kUnitFactor) {
            EXPECT_GT(shown.indicator, own.indicator);
            EXPECT_GT(shown.arrow, own.arrow);
        }

        const QFont title = Control<QLabel>("lblTitle")->font();
        EXPECT_TRUE(title.bold());
        const qreal windowPoints = QFontInfo(window->font()).pointSizeF();
        if (c.grows) {
            // The proportion of 13.5 pt to 8.25 pt above the window's font,
            // as far as the title's line fits its label; never below 13.5 pt
            // (where the screen caps the factor, the window's font shrinks).
            const qreal proportional = std::max(13.5, windowPoints * 13.5 / 8.25);
            EXPECT_GE(title.pointSizeF(), 13.5);
            EXPECT_LE(title.pointSizeF(), proportional);
            const QLabel& label = *Control<QLabel>("lblTitle");
            EXPECT_LE(QFontMetrics(label.font()).height(), CaptionRoomHeight(label));
            if (title.pointSizeF() < proportional) {
                QFont larger = label.font();
                larger.setPointSizeF(title.pointSizeF() + kPointStep);
                EXPECT_GT(QFontMetrics(larger).height(), CaptionRoomHeight(label));
            }
        } else {
            EXPECT_DOUBLE_EQ(title.pointSizeF(), 13.5);
        }
        EXPECT_GT(QFontInfo(title).pointSizeF(),
                  QFontInfo(Control<QLabel>("lblVersion")->font()).pointSizeF());
        window.reset();
    }
}

} // namespace
} // namespace kb
