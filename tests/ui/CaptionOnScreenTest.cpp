// SPDX-License-Identifier: GPL-3.0-or-later
// On a real X server: a caption of the main window is drawn as tall and as
// wide as the same text in one of the program's message boxes, which Qt
// draws in the desktop's font.

#include "DialogsHarness.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace kb::test {
namespace {

// The rectangle of a picture's pixels that differ from its corner's colour.
QRect Ink(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// What the X server shows of a widget.
QImage OnScreen(const QWidget& widget) {
    const QRect where(widget.mapToGlobal(QPoint()), widget.size());
    return widget.screen()
        ->grabWindow(0, where.x(), where.y(), where.width(), where.height())
        .toImage();
}

class OnTheXServer : public DialogsHarness {};

TEST_F(OnTheXServer, ACaptionIsDrawnAsLargeAsInAMessageBox) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X server";
    }
    StartUp();
    Show();
    auto* caption = Control<QLabel>("lblEngine");

    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kestrelbay"), caption->text());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    QTest::qWait(200); // both drawn on the server

    const QRect ours = Ink(OnScreen(*caption));
    const QRect theirs = Ink(OnScreen(*text));
    ASSERT_FALSE(theirs.isEmpty());
    RecordProperty("Caption", std::to_string(ours.width()) + "x" + std::to_string(ours.height()));
    EXPECT_EQ(ours.height(), theirs.height());
    EXPECT_NEAR(ours.width(), theirs.width(), 1);
}

} // namespace
} // namespace kb::test
