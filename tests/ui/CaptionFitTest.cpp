// SPDX-License-Identifier: GPL-3.0-or-later
// Captions too wide for their control get a narrower cut of their font.

#include "ui/CaptionFit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

namespace kb {
namespace {

// Both tests measure text with QFontMetrics in the application's font, so the room is derived from
// the natural width and no pixel count depends on the installed fonts.
TEST(FittingFont, NarrowsOnlyAsFarAsTheTextNeeds) {
    const QFont base = QApplication::font();
    const QString text = QStringLiteral("Additional command line parameters");
    const int natural = QFontMetrics(base).horizontalAdvance(text);

    struct Case {
        const char* what;
        int room;
    };
    // Ordered from the widest room to the narrowest, which the comparison with previousWidth
    // relies on.
    const Case cases[] = {
        {"room to spare", natural + 20},        {"just enough", natural},
        {"a little short", natural * 95 / 100}, {"condensed", natural * 80 / 100},
        {"smaller", natural * 60 / 100},
    };
    // One above the natural width, so the first row passes with the unchanged font.
    int previousWidth = natural + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QFont font = FittingFont(base, text, c.room);
        const int width = QFontMetrics(font).horizontalAdvance(text);
        EXPECT_LE(width, c.room);
        EXPECT_LE(width, previousWidth);
        EXPECT_EQ(font.family(), base.family());
        if (c.room >= natural) {
            // Text that fits gets the very same font back, not just one of equal width.
            EXPECT_EQ(font, base);
        } else {
            // Not needlessly narrow: most of the room is used.
            EXPECT_GE(width, c.room * 85 / 100);
        }
        previousWidth = width;
    }
}

TEST(FittingFont, GivesUpAtAReadableSize) {
    const QFont base = QApplication::font();
    // 200 W's cannot fit into 10 pixels, so only the size limits are checked, not the width.
    const QFont font = FittingFont(base, QString(200, QLatin1Char('W')), 10);
    EXPECT_GE(font.pointSizeF(), 6.0);
    EXPECT_LE(font.pointSizeF(), base.pointSizeF());
}

} // namespace
} // namespace kb
