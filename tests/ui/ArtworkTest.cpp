// SPDX-License-Identifier: GPL-3.0-or-later
// The artwork's icons: each size drawn from the right picture, made only
// when asked for.

#include "ui/Artwork.h"

#include <gtest/gtest.h>

#include <QImage>

namespace kb {
namespace {

TEST(ArtIcon, EachSizeComesFromTheSmallestPictureAtLeastAsLarge) {
    const QIcon icon = ArtIcon("setup", {16, 24, 32, 48, 64});
    EXPECT_EQ(icon.availableSizes(),
              (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    struct Case {
        int asked;
        const char* picture; // the pixels the icon must show, at the asked size
    };
    const Case cases[] = {
        {16, "setup-16"}, // a picture of its own size, as it is
        {22, "setup-24"}, // the next larger one, scaled down
        {64, "setup-64"},
        {96, "setup-64"}, // none so large: the largest, never blown up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const QImage shown = icon.pixmap(QSize(c.asked, c.asked), 1.0).toImage();
        QImage expected = ArtPixmap(c.picture).toImage();
        if (expected.width() > c.asked) {
            expected =
                expected.scaled(c.asked, c.asked, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        EXPECT_EQ(shown.size(), expected.size());
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // A disabled button's icon is drawn from the same picture, greyed.
    const QImage disabled = icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    EXPECT_EQ(disabled.size(), QSize(16, 16));
    EXPECT_NE(disabled.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              ArtPixmap("setup-16").toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

} // namespace
} // namespace kb
