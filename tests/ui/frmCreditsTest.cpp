// SPDX-License-Identifier: GPL-3.0-or-later
// The credits dialog: its four groups, the two links from the shipped data
// and where a click on them goes, and how it closes.

#include "ui/frmCredits.h"

#include "DialogsHarness.h"
#include "ui/ElidedLabel.h"
#include "ui/Twips.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kb::test {
namespace {

// Runs the credits dialog inside the shared harness: a test writes credits.cfg if it needs one,
// calls StartUp, shows the dialog, then reads or clicks its labels. The file is written before
// StartUp each time, so the link labels depend on what the test put there. Clicks on links reach
// the harness's desktop, which records the addresses and gives the answers queued beforehand.
// Positions come from the table of twips below and are converted at the dialog's own layout
// factor, so the checks hold at a factor other than 1 too.
class Credits : public DialogsHarness {
protected:
    // Both addresses are pasted between quotes as they are, so an address with a quote in it would
    // end the value early.
    void WriteLinks(const std::string& code, const std::string& icon) {
        WriteText("credits.cfg",
                  "codelink = \"" + code + "\";\r\niconlink = \"" + icon + "\";\r\n");
    }
    QLabel* Label(const char* name) { return In<QLabel>(*credits, name); }
    void ClickOn(const char* name) { QTest::mouseClick(Label(name), Qt::LeftButton); }
};

// Positions and heights are in twips, 15 to the pixel at a factor of 1: a left of 240 is pixel 16
// and a height of 195 is 13 pixels. There is no width, because a label's width follows from its
// text.
struct Row {
    const char* name;
    const char* text;
    int left, top, height;
    bool lineStart; // the others follow the label before them
};

// The left of a row whose lineStart is false is not compared with anything; the test checks such a
// label against the end of the text before it.
const Row kRows[] = {
    {"lblCreditType0", "Programming", 240, 240, 195, true},
    {"lblProgrammer", "The Kestrelbay developers", 300, 540, 195, true},
    {"lblCreditType1", "Additional code", 240, 1080, 195, true},
    {"lblCodeCredit", "Kestrelbay contributors (", 300, 1380, 195, true},
    {"lblCodeLink", "kestrelbay.example/code", 2400, 1380, 195, false},
    {"lblThingy1", ")", 4260, 1380, 195, false},
    {"lblCreditType2", "Beta testing", 180, 1920, 195, true},
    {"lblTester1", "Early users", 300, 2220, 195, true},
    {"lblTester2", "Everyone who reported a bug", 300, 2460, 195, true},
    {"lblCreditType3", "Icon art", 180, 3000, 195, true},
    {"lblIconCredit", "Kestrelbay art (", 300, 3300, 195, true},
    {"lblIconLink", "kestrelbay.example/art", 1380, 3300, 195, false},
    {"lblThingy2", ")", 3420, 3300, 195, false},
};

TEST_F(Credits, ShowsItsGroupsWithEachLineReadingAsOneText) {
    // The addresses are written with their scheme, while the table expects the link labels to show
    // them without it.
    WriteLinks("https://kestrelbay.example/code", "https://kestrelbay.example/art");
    StartUp();
    ShowAlone(*credits);
    EXPECT_EQ(credits->windowTitle(), "Kestrelbay credits");
    EXPECT_EQ(credits->size(), TwipsSize(4710, 4590, LayoutFactor(*credits)));
    const QRect inside = credits->rect();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        QLabel* label = Label(row.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), row.text);
        // The width of 1 is only a filler; x, y and height are what the checks below use.
        const QRect place = TwipsRect(row.left, row.top, 1, row.height, LayoutFactor(*credits));
        EXPECT_EQ(label->y(), place.y());
        EXPECT_EQ(label->height(), place.height());
        if (row.lineStart) {
            EXPECT_EQ(label->x(), place.x());
        }
        // Each label is as wide as its text, the code link as wide as the table says.
        const int text = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_EQ(label->width(), std::string(row.name) == "lblCodeLink"
                                      ? TwipsToPixels(1890, LayoutFactor(*credits))
                                      : text);
        // QRect::contains counts the edge pixels, so taking one off the right and bottom lets a
        // label reach one pixel past the dialog there.
        EXPECT_TRUE(inside.contains(label->geometry().adjusted(0, 0, -1, -1)));
    }
    // The pieces of a link line stand side by side.
    const auto textEnd = [](const QLabel* label) {
        // Measured from the text and not from the label's right edge, because the code link's
        // label has a fixed width that may differ from its text.
        return label->x() + label->fontMetrics().horizontalAdvance(label->text());
    };
    EXPECT_EQ(Label("lblCodeLink")->x(), textEnd(Label("lblCodeCredit")));
    EXPECT_EQ(Label("lblThingy1")->x(), textEnd(Label("lblCodeLink")));
    EXPECT_EQ(Label("lblIconLink")->x(), textEnd(Label("lblIconCredit")));
    EXPECT_EQ(Label("lblThingy2")->x(), textEnd(Label("lblIconLink")));

    auto* ok = In<QPushButton>(*credits, "cmdOK");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->geometry(), TwipsRect(2820, 4020, 1695, 375, LayoutFactor(*credits)));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(Label("lblCodeLink")->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Credits, TheShippedAddressesShowWhole) {
    // Reads the data file from the source tree, so an address there that grows too long for its
    // label fails this test.
    WriteText("credits.cfg", ReadFile(std::string(KB_SOURCE_DIR) + "/data/credits.cfg"));
    StartUp();
    ShowAlone(*credits);
    for (const char* link : {"lblCodeLink", "lblIconLink"}) {
        SCOPED_TRACE(link);
        auto* label = In<ElidedLabel>(*credits, link);
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_FALSE(label->text().startsWith(QLatin1String("https:")));
        EXPECT_TRUE(label->ShowsWholeText());
    }
}

TEST_F(Credits, ALinkOpensInTheBrowserWhileTheDialogStaysOpenAndModal) {
    WriteLinks("https://kestrelbay.example/code", "http://art.example/icons?set=1&size=16");
    StartUp();
    Show();
    bool ran = false;
    // Queued before the click on cmdAbout because the dialog is modal: the timer fires in the
    // dialog's own event loop, while Click has not yet returned.
    QTimer::singleShot(0, [&] {
        ran = true;
        EXPECT_EQ(QApplication::activeModalWidget(), credits);
        EXPECT_EQ(Label("lblIconLink")->text(), "art.example/icons?set=1&size=16");
        desktop.AnswerOpenDocument(true);
        ClickOn("lblCodeLink");
        desktop.AnswerOpenDocument(false); // refused: nothing is said
        ClickOn("lblIconLink");
        EXPECT_TRUE(credits->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), credits);
        // Clicks beside the links open nothing.
        ClickOn("lblCodeCredit");
        ClickOn("lblThingy2");
        // No cancel button: Escape does nothing; Enter presses OK.
        QTest::keyClick(credits, Qt::Key_Escape);
        EXPECT_TRUE(credits->isVisible());
        QTest::keyClick(credits, Qt::Key_Return);
    });
    // Whatever happens above, the dialog goes and the test goes on.
    QTimer::singleShot(0, credits, [this] {
        if (credits->isVisible()) {
            ADD_FAILURE() << "still open";
            credits->hide();
        }
    });
    Click("cmdAbout");
    // Without this, a dialog that never opened would skip every check in the timer and could still
    // pass.
    ASSERT_TRUE(ran);
    EXPECT_FALSE(credits->isVisible());
    // The full addresses are expected, scheme and query included, though the labels leave the
    // scheme out. The second is listed even though the desktop was told to refuse it.
    EXPECT_EQ(desktop.documents,
              (std::vector<std::string>{"https://kestrelbay.example/code",
                                        "http://art.example/icons?set=1&size=16"}));
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_TRUE(desktop.starts.empty());
}

TEST_F(Credits, WithoutItsDataTheLinksAreEmptyAndOpenNothing) {
    // No credits file; then one whose keys hold no text.
    for (const char* file : {"", "codelink = 7;\r\niconlink\r\n{\r\n}\r\n"}) {
        SCOPED_TRACE(file);
        if (*file != '\0') {
            WriteText("credits.cfg", file);
        }
        StartUp();
        ShowAlone(*credits);
        EXPECT_EQ(Label("lblCodeLink")->text(), "");
        EXPECT_EQ(Label("lblIconLink")->text(), "");
        ClickOn("lblCodeLink");
        EXPECT_TRUE(desktop.calls.empty());
        // Hides the dialog so that the second round starts up and shows it afresh.
        credits->hide();
    }
}

} // namespace
} // namespace kb::test
