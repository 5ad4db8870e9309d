// SPDX-License-Identifier: GPL-3.0-or-later
// One font across every window: every fixed caption fits its control, all
// captions share the font (headings bold, links underlined), and choosing
// it moves no control.

#include "ui/SharedFont.h"

#include "DialogsHarness.h"
#include "ui/frmCommandLine.h"
#include "ui/frmCredits.h"
#include "ui/frmDemoSave.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/frmSetup.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

namespace kb::test {
namespace {

// The controls whose texts come from the records.
const std::set<std::string> kDynamic = {
    "frmMain/cmbEngines",        "frmMain/cmbIWADs",
    "frmMain/cmbMaps",           "frmEngineSettings/lblParameters",
    "frmCredits/lblCodeLink",    "frmCredits/lblIconLink",
    "frmCommandLine/lblMessage",
};
const std::set<std::string> kBold = {
    "frmMain/lblTitle",          "frmCredits/lblCreditType0", "frmCredits/lblCreditType1",
    "frmCredits/lblCreditType2", "frmCredits/lblCreditType3",
};
const std::set<std::string> kUnderlined = {"frmCredits/lblCodeLink", "frmCredits/lblIconLink"};

std::string NameOf(const QWidget& w) {
    return (w.window()->objectName() + '/' + w.objectName()).toStdString();
}

// Our own controls, not Qt's inner parts.
bool IsNamed(const QWidget& w) {
    return !w.objectName().isEmpty() && !w.objectName().startsWith(QLatin1String("qt_"));
}

bool IsCaptionControl(const QWidget& w) {
    return IsNamed(w) &&
           (qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
            qobject_cast<const QGroupBox*>(&w) || qobject_cast<const QComboBox*>(&w));
}

// Each text a control shows, with the room the style leaves it there.
std::vector<std::pair<QString, int>> ShownTexts(const QWidget& w) {
    const QStyle* style = w.style();
    std::vector<std::pair<QString, int>> shown;
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        shown.push_back({label->text(), label->contentsRect().width()});
    } else if (const auto* check = qobject_cast<const QCheckBox*>(&w)) {
        shown.push_back({check->text(), check->width() -
                                            style->pixelMetric(QStyle::PM_IndicatorWidth) -
                                            style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing)});
    } else if (const auto* button = qobject_cast<const QPushButton*>(&w)) {
        shown.push_back({button->text(), button->width() -
                                             style->pixelMetric(QStyle::PM_ButtonMargin) -
                                             2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth)});
    } else if (const auto* box = qobject_cast<const QComboBox*>(&w)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        const int room =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                .width();
        for (int i = 0; i < box->count(); ++i) {
            shown.push_back({box->itemText(i), room});
        }
    }
    return shown;
}

class SharedFont : public DialogsHarness {
protected:
    SharedFont() {
        // Long names from the records decide nothing.
        AddEngine(std::string(60, 'W'));
        AddGame(std::string(60, 'W'), "/games/doom2.wad");
    }

    std::vector<QWidget*> Windows() const {
        return {window.get(), setup, engineSettings, demoSave, credits, commandLine};
    }
    std::vector<QWidget*> CaptionControls() const {
        std::vector<QWidget*> controls;
        for (QWidget* w : Windows()) {
            for (QWidget* control : w->findChildren<QWidget*>()) {
                if (control->window() == w && IsCaptionControl(*control)) {
                    controls.push_back(control);
                }
            }
        }
        return controls;
    }
};

TEST_F(SharedFont, NoFixedCaptionOfAnyWindowIsCut) {
    StartUp();
    std::set<std::string> dynamic;
    for (const QWidget* control : CaptionControls()) {
        const std::string name = NameOf(*control);
        if (HasDynamicText(*control)) {
            dynamic.insert(name);
            continue;
        }
        SCOPED_TRACE(name);
        for (const auto& [text, room] : ShownTexts(*control)) {
            EXPECT_LE(control->fontMetrics().horizontalAdvance(text), room) << text.toStdString();
        }
        if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                             QStyle::SC_GroupBoxLabel, box);
            QFont bold = box->font();
            bold.setBold(true);
            EXPECT_LE(title.left() + QFontMetrics(bold).horizontalAdvance(box->title()),
                      box->width() - title.left());
        }
    }
    // The check boxes of the engine settings show each engine's switches.
    for (int j = 0; j < 16; ++j) {
        dynamic.erase("frmEngineSettings/chkOptions(" + std::to_string(j) + ")");
    }
    EXPECT_EQ(dynamic, kDynamic);

    // Every fixed hint fits the hint line.
    auto* tip = Control<QLabel>("lblTip");
    for (const char* name : {"cmdRun", "lstFiles", "txtParameters", "chkRespawnMonsters"}) {
        QTest::mouseMove(Control(name));
    }
    for (const QString& hint : tip->property("kbFixedTexts").toStringList()) {
        EXPECT_LE(tip->fontMetrics().horizontalAdvance(hint), tip->width()) << hint.toStdString();
    }
}

TEST_F(SharedFont, EveryCaptionSharesOneFontHeadingsBoldLinksUnderlined) {
    StartUp();
    const QFont platform = QApplication::font();
    const QFont shared = window->font();
    EXPECT_EQ(shared.family(), platform.family());
    EXPECT_LE(shared.pointSizeF(), platform.pointSizeF());
    RecordProperty("SharedFont", shared.toString().toStdString());

    for (const QWidget* control : CaptionControls()) {
        const std::string name = NameOf(*control);
        SCOPED_TRACE(name);
        const QFont font = control->font();
        EXPECT_EQ(font.family(), shared.family());
        EXPECT_EQ(font.stretch(), shared.stretch());
        EXPECT_EQ(font.pointSizeF(), name == "frmMain/lblTitle" ? 13.5 : shared.pointSizeF());
        EXPECT_EQ(font.bold(), kBold.count(name) == 1);
        EXPECT_EQ(font.underline(), kUnderlined.count(name) == 1);
        EXPECT_FALSE(font.italic());
    }
    for (const char* link : {"lblCodeLink", "lblIconLink"}) {
        EXPECT_EQ(In<QLabel>(*credits, link)->palette().color(QPalette::WindowText),
                  QColor(0, 0, 192));
    }
}

TEST_F(SharedFont, IsTheLargestThatFitsAndMovesNothing) {
    LoadAll();
    std::map<std::string, QRect> before;
    for (const QWidget* w : Windows()) {
        for (const QWidget* control : w->findChildren<QWidget*>()) {
            before[NameOf(*control)] = control->geometry();
        }
    }
    const QFont shared = ApplySharedFont(forms);
    // The credits' labels size themselves to their texts; every other
    // control stays put.
    for (const QWidget* w : Windows()) {
        for (const QWidget* control : w->findChildren<QWidget*>()) {
            const bool sizesItself =
                control->window() == credits && qobject_cast<const QLabel*>(control) != nullptr;
            // Qt's inner parts (a list's header) may follow the font.
            if (!sizesItself && IsNamed(*control)) {
                EXPECT_EQ(control->geometry(), before[NameOf(*control)]) << NameOf(*control);
            }
        }
    }

    // Half a point more, in either cut, would cut a caption.
    std::vector<FixedCaption> captions;
    for (const QWidget* w : Windows()) {
        const std::vector<FixedCaption> own = FixedCaptions(*w);
        captions.insert(captions.end(), own.begin(), own.end());
    }
    ASSERT_TRUE(CaptionsFit(captions, shared));
    if (shared.pointSizeF() < QApplication::font().pointSizeF()) {
        for (const int stretch : {int(QFont::Unstretched), int(QFont::SemiCondensed)}) {
            QFont larger = shared;
            larger.setPointSizeF(shared.pointSizeF() + 0.5);
            larger.setStretch(stretch);
            EXPECT_FALSE(CaptionsFit(captions, larger)) << stretch;
        }
    }
    // Choosing again gives the same font.
    EXPECT_EQ(ApplySharedFont(forms), shared);
}

// Labels of given widths in one window, to choose a font for.
class Choice : public testing::Test {
protected:
    QLabel* Add(const QString& text, int width) {
        auto* label = new QLabel(text, &form);
        label->setObjectName(text);
        label->resize(width, 20);
        return label;
    }
    int Natural(const QString& text, int stretch = QFont::Unstretched) const {
        QFont font = QApplication::font();
        font.setStretch(stretch);
        return QFontMetrics(font).horizontalAdvance(text);
    }
    QFont Chosen() const { return ChooseSharedFont(QApplication::font(), FixedCaptions(form)); }

    QWidget form;
    const QString text = QStringLiteral("Respawning monsters");
};

TEST_F(Choice, ThePlatformFontWhenEverythingFits) {
    Add(text, Natural(text));
    Add(QStringLiteral("Map"), 100);
    EXPECT_EQ(Chosen(), QApplication::font());
}

TEST_F(Choice, TheCondensedCutBeforeASmallerSize) {
    const int condensed = Natural(text, QFont::SemiCondensed);
    ASSERT_LT(condensed, Natural(text));
    Add(text, condensed);
    const QFont chosen = Chosen();
    EXPECT_EQ(chosen.pointSizeF(), QApplication::font().pointSizeF());
    EXPECT_EQ(chosen.stretch(), int(QFont::SemiCondensed));
}

TEST_F(Choice, TheLargestSizeAtWhichTheWidestCaptionFits) {
    Add(QStringLiteral("Map"), 100);
    QLabel* tight = Add(text, Natural(text) * 6 / 10);
    const QFont chosen = Chosen();
    EXPECT_LT(chosen.pointSizeF(), QApplication::font().pointSizeF());
    EXPECT_LE(QFontMetrics(chosen).horizontalAdvance(text), tight->width());
    QFont larger = chosen;
    larger.setPointSizeF(chosen.pointSizeF() + 0.5);
    EXPECT_GT(QFontMetrics(larger).horizontalAdvance(text), tight->width());
}

TEST_F(Choice, OnlyFixedCaptionsCountMeasuredAsTheyAreDrawn) {
    // From the records: ignored, however long.
    MarkDynamicText(*Add(QString(80, QLatin1Char('W')), 10));
    // A heading is measured bold.
    QLabel* heading = Add(text, Natural(text));
    MakeHeading(*heading);
    // Texts a label shows at times count as well as its caption.
    QLabel* hints = Add(QString(), 1000);
    SetFixedTexts(*hints, {QStringLiteral("short"), QString(40, QLatin1Char('M'))});

    const std::vector<FixedCaption> captions = FixedCaptions(form);
    ASSERT_EQ(captions.size(), 3u);
    const QFont chosen = Chosen();
    QFont bold = chosen;
    bold.setBold(true);
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(text), heading->width());
    EXPECT_LE(QFontMetrics(chosen).horizontalAdvance(QString(40, QLatin1Char('M'))), 1000);
    EXPECT_NE(chosen, QApplication::font()); // bold does not fit the plain width
}

} // namespace
} // namespace kb::test
