// SPDX-License-Identifier: GPL-3.0-or-later
// One font and one layout factor across every window, at several desktop
// fonts: every fixed caption fits its control, all captions share the
// desktop's font at its own size (headings bold, links underlined), and
// every control stands where its twips give it at the factor.

#include "ui/SharedFont.h"

#include "DialogsHarness.h"
#include "ui/CaptionFit.h"
#include "ui/FixedDialog.h"
#include "ui/Twips.h"
#include "ui/frmCommandLine.h"
#include "ui/frmCredits.h"
#include "ui/frmDemoSave.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/frmSetup.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

namespace kb::test {
namespace {

// The controls whose texts come from the records.
const std::set<std::string> kDynamic = {
    "frmMain/cmbEngines",
    "frmMain/cmbIWADs",
    "frmMain/cmbMaps",
    "frmMain/cmbPresets",
    "frmEngineSettings/lblParameters",
    "frmCredits/lblCodeLink",
    "frmCredits/lblIconLink",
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

// The desktop's font at this many points.
class SharedFont : public DialogsHarness, public testing::WithParamInterface<double> {
protected:
    SharedFont() : saved_(QApplication::font()) {
        QFont desktop = saved_;
        desktop.setPointSizeF(GetParam());
        QApplication::setFont(desktop);
        // Long names from the records decide nothing.
        AddEngine(std::string(60, 'W'));
        AddGame(std::string(60, 'W'), "/games/doom2.wad");
    }
    ~SharedFont() override { QApplication::setFont(saved_); }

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
    // Every named control's place, relative to its container.
    std::map<std::string, QRect> Places() const {
        std::map<std::string, QRect> places;
        for (const QWidget* w : Windows()) {
            places[NameOf(*w)] = QRect(QPoint(), w->size());
            for (const QWidget* control : w->findChildren<QWidget*>()) {
                if (IsNamed(*control) && control->window() == w) {
                    places[NameOf(*control)] = control->geometry();
                }
            }
        }
        return places;
    }
    // Whether the screen could not hold the windows at the factor the font needs.
    bool Capped() const { return window->font() != QApplication::font(); }

private:
    QFont saved_;
};

INSTANTIATE_TEST_SUITE_P(DesktopPoints, SharedFont, testing::Values(8.0, 9.0, 11.0, 14.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return std::to_string(int(info.param)) + "pt";
                         });

TEST_P(SharedFont, NoFixedCaptionOfAnyWindowIsCut) {
    StartUp();
    // The credits' labels take the width of their texts when shown.
    credits->show();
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
        // A label's line, and a plain button's, is as tall as the font's.
        if (qobject_cast<const QLabel*>(control) != nullptr ||
            qobject_cast<const QCheckBox*>(control) != nullptr) {
            EXPECT_LE(control->fontMetrics().height(), control->height());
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

TEST_P(SharedFont, EveryCaptionSharesTheDesktopsFontHeadingsBoldLinksUnderlined) {
    StartUp();
    const QFont desktop = QApplication::font();
    const QFont shared = window->font();
    EXPECT_EQ(shared.family(), desktop.family());
    EXPECT_EQ(shared.stretch(), desktop.stretch()); // never condensed
    if (Capped()) {
        EXPECT_LT(shared.pointSizeF(), desktop.pointSizeF());
    } else {
        EXPECT_EQ(shared, desktop);
    }
    // The screen holds the windows at a normal desktop font.
    if (GetParam() <= 9.0) {
        EXPECT_FALSE(Capped());
    }
    RecordProperty("SharedFont", shared.toString().toStdString());
    RecordProperty("LayoutFactor", LayoutFactor(*window));

    for (const QWidget* control : CaptionControls()) {
        const std::string name = NameOf(*control);
        SCOPED_TRACE(name);
        const QFont font = control->font();
        EXPECT_EQ(font.family(), shared.family());
        EXPECT_EQ(font.stretch(), shared.stretch());
        if (name == "frmMain/lblTitle") {
            // 13.5 pt, at a larger layout up to the proportion 13.5 pt
            // stands above 8.25 pt (LargeFontTest).
            EXPECT_GE(font.pointSizeF(), 13.5);
            EXPECT_LE(font.pointSizeF(),
                      std::max(13.5, QFontInfo(shared).pointSizeF() * 13.5 / 8.25));
            if (LayoutFactor(*window) == kUnitFactor) {
                EXPECT_EQ(font.pointSizeF(), 13.5);
            }
        } else {
            EXPECT_EQ(font.pointSizeF(), shared.pointSizeF());
        }
        EXPECT_EQ(font.bold(), kBold.count(name) == 1);
        EXPECT_EQ(font.underline(), kUnderlined.count(name) == 1);
        EXPECT_FALSE(font.italic());
    }
    for (const char* link : {"lblCodeLink", "lblIconLink"}) {
        EXPECT_EQ(In<QLabel>(*credits, link)->palette().color(QPalette::WindowText),
                  QColor(0, 0, 192));
    }
}

TEST_P(SharedFont, EveryControlStandsAtItsTwipsTimesTheFactorAndTheWindowsFitTheScreen) {
    // At a factor of 1 every control stands on its twips row (the windows'
    // own tests): 15 twips to the pixel.
    LoadAll();
    const std::map<std::string, QRect> unit = Places();
    ApplySharedLayout(forms);
    const int factor = LayoutFactor(*window);
    RecordProperty("LayoutFactor", factor);
    const std::map<std::string, QRect> scaled = Places();
    ASSERT_EQ(scaled.size(), unit.size());

    const auto twips = [](const QRect& r) {
        return std::array{r.x() * 15, r.y() * 15, r.width() * 15, r.height() * 15};
    };
    for (const auto& [name, place] : unit) {
        SCOPED_TRACE(name);
        const auto t = twips(place);
        const QRect expected = TwipsRect(t[0], t[1], t[2], t[3], factor);
        // The credits' labels are as wide as their texts.
        if (name.starts_with("frmCredits/lbl")) {
            EXPECT_EQ(scaled.at(name).topLeft(), expected.topLeft()) << name;
        } else {
            EXPECT_EQ(scaled.at(name), expected);
        }
    }
    // Two controls of one container overlap only where their twips do.
    for (const auto& [a, placeA] : unit) {
        for (const auto& [b, placeB] : unit) {
            if (a < b && !placeA.intersects(placeB) && !a.starts_with("frmCredits/lbl")) {
                EXPECT_FALSE(scaled.at(a).intersects(scaled.at(b))) << a << " and " << b;
            }
        }
    }

    // Every window fits the screen with room for its frame.
    const QSize screen = window->screen()->availableGeometry().size();
    for (const QWidget* w : Windows()) {
        EXPECT_LE(w->width() + 16, screen.width()) << NameOf(*w);
        EXPECT_LE(w->height() + 48, screen.height()) << NameOf(*w);
    }
    // The smallest factor that holds every caption, unless the screen capped it.
    if (factor > 100 && !Capped()) {
        std::vector<FixedCaption> captions;
        window->SetLayoutFactor(factor - kFactorStep);
        for (FixedDialog* dialog :
             std::initializer_list<FixedDialog*>{setup, engineSettings, demoSave, credits}) {
            dialog->SetLayoutFactor(factor - kFactorStep);
        }
        for (const QWidget* w : Windows()) {
            const std::vector<FixedCaption> own = FixedCaptions(*w);
            captions.insert(captions.end(), own.begin(), own.end());
        }
        EXPECT_FALSE(CaptionsFit(captions, window->font()));
    }
}

TEST_P(SharedFont, ThePicturesGrowWithTheFactorAndStaySharp) {
    StartUp();
    Show();
    const int factor = LayoutFactor(*window);
    const qreal ratio = window->devicePixelRatioF();
    auto* logo = Control<QLabel>("Image1");
    const QPixmap pixmap = logo->pixmap();
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), logo->size());
    EXPECT_EQ(pixmap.size(), (QSizeF(logo->size()) * ratio).toSize());
    auto* launch = Control<QPushButton>("cmdLaunch");
    EXPECT_EQ(launch->iconSize(), TwipsSize(32 * 15, 32 * 15, factor));
    // An icon is drawn from a picture at least as large as it is on the
    // screen, scaled down, never up.
    for (const char* name : {"cmdLaunch", "cmdSetup", "cmdAbout", "cmdGetMapLump"}) {
        auto* button = Control<QPushButton>(name);
        const QSize device = (QSizeF(button->iconSize()) * ratio).toSize();
        const QList<QSize> sizes = button->icon().availableSizes();
        EXPECT_TRUE(std::any_of(sizes.begin(), sizes.end(), [&](QSize s) {
            return s.width() >= device.width();
        })) << name;
    }
}

// Labels in one window whose widths grow with the factor, as a layout's do.
class Choice : public testing::Test {
protected:
    QLabel* Add(const QString& text, int width, int height = 100) {
        auto* label = new QLabel(text, &form);
        label->setObjectName(text);
        label->resize(width, height);
        units.push_back({label, QSize(width, height)});
        return label;
    }
    static int Natural(const QString& text, const QFont& font = QApplication::font()) {
        return QFontMetrics(font).horizontalAdvance(text);
    }
    // The captions with every label at `factor`.
    std::vector<FixedCaption> At(int factor) {
        asked.push_back(factor);
        for (const auto& [label, unit] : units) {
            label->resize(unit * factor / 100);
        }
        return FixedCaptions(form);
    }
    SharedLayout Chosen(int most = 1000) {
        return ChooseSharedLayout(QApplication::font(), most, [this](int f) { return At(f); });
    }

    QWidget form;
    std::vector<std::pair<QLabel*, QSize>> units;
    std::vector<int> asked;
    const QString text = QStringLiteral("Respawning monsters");
};

TEST_F(Choice, AFactorOfOneWhenEverythingFits) {
    Add(text, Natural(text));
    Add(QStringLiteral("Map"), 100);
    const SharedLayout chosen = Chosen();
    EXPECT_EQ(chosen.factor, 100);
    EXPECT_EQ(chosen.font, QApplication::font());
    EXPECT_EQ(asked, std::vector<int>{100});
}

TEST_F(Choice, TheSmallestFactorAtWhichTheWidestOrTallestFits) {
    const int lineHeight = QFontMetrics(QApplication::font()).height();
    struct Case {
        int width;
        int height;
    };
    // Too narrow by a quarter; too low by a third.
    for (const Case c :
         {Case{Natural(text) * 3 / 4, 100}, Case{Natural(text), lineHeight * 2 / 3}}) {
        SCOPED_TRACE(c.width);
        units.clear();
        qDeleteAll(form.findChildren<QLabel*>());
        Add(QStringLiteral("Map"), 100);
        QLabel* tight = Add(text, c.width, c.height);
        const SharedLayout chosen = Chosen();
        EXPECT_GT(chosen.factor, 100);
        EXPECT_EQ(chosen.factor % kFactorStep, 0);
        EXPECT_EQ(chosen.font, QApplication::font());
        EXPECT_TRUE(CaptionsFit(At(chosen.factor), QApplication::font()));
        EXPECT_LE(Natural(text), tight->contentsRect().width());
        EXPECT_LE(lineHeight, tight->contentsRect().height());
        EXPECT_FALSE(CaptionsFit(At(chosen.factor - kFactorStep), QApplication::font()));
    }
}

TEST_F(Choice, FewLayoutsAreTriedAndTheAnswerIsTheSmallestFactorThatFits) {
    // Rooms in proportion to the factor, and rooms with a margin that does
    // not grow, where the first factor tried falls short.
    for (const int margin : {0, 40}) {
        for (const int percent : {40, 66, 74, 75, 76, 90, 99}) {
            SCOPED_TRACE(testing::Message() << margin << " " << percent);
            units.clear();
            qDeleteAll(form.findChildren<QLabel*>());
            Add(QStringLiteral("Map"), 100);
            Add(text, Natural(text) * percent / 100 + 2 * margin)
                ->setContentsMargins(margin, 0, margin, 0);
            asked.clear();
            const SharedLayout chosen = Chosen();
            const std::size_t tried = asked.size();
            int smallest = 100;
            while (!CaptionsFit(At(smallest), QApplication::font())) {
                smallest += kFactorStep;
            }
            EXPECT_EQ(chosen.factor, smallest);
            if (margin == 0) {
                EXPECT_LE(tried, 4u); // the unit, the guess and the steps below it
            }
        }
    }
}

TEST_F(Choice, WhereTheScreenCapsTheFactorTheFontShrinksToFit) {
    Add(QStringLiteral("Map"), 100);
    QLabel* tight = Add(text, Natural(text) * 6 / 10);
    const SharedLayout chosen = Chosen(130);
    EXPECT_EQ(chosen.factor, 130);
    EXPECT_LT(chosen.font.pointSizeF(), QApplication::font().pointSizeF());
    EXPECT_EQ(chosen.font.family(), QApplication::font().family());
    EXPECT_EQ(chosen.font.stretch(), QApplication::font().stretch()); // never condensed
    At(chosen.factor);
    EXPECT_LE(Natural(text, chosen.font), tight->width());
    QFont larger = chosen.font;
    larger.setPointSizeF(chosen.font.pointSizeF() + kPointStep);
    EXPECT_GT(Natural(text, larger), tight->width());
}

TEST_F(Choice, TheFactorNeverGoesBelowOneNorTheFontBelowReadable) {
    Add(QString(200, QLatin1Char('W')), 10);
    const SharedLayout chosen = Chosen(40); // a screen smaller than the windows
    EXPECT_EQ(chosen.factor, 100);
    EXPECT_EQ(chosen.font.pointSizeF(), kMinPointSize);
}

TEST_F(Choice, OnlyFixedCaptionsCountMeasuredAsTheyAreDrawn) {
    // From the records: ignored, however long.
    MarkDynamicText(*Add(QString(80, QLatin1Char('W')), 10));
    // A heading is measured bold: its plain width is too little.
    QLabel* heading = Add(text, Natural(text));
    MakeHeading(*heading);
    // Texts a label shows at times count as well as its caption.
    QLabel* hints = Add(QString(), 1000);
    SetFixedTexts(*hints, {QStringLiteral("short"), QString(40, QLatin1Char('M'))});

    ASSERT_EQ(FixedCaptions(form).size(), 3u);
    const SharedLayout chosen = Chosen();
    EXPECT_GT(chosen.factor, 100);
    At(chosen.factor);
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_LE(Natural(text, bold), heading->width());
    EXPECT_LE(Natural(QString(40, QLatin1Char('M'))), hints->width());
}

TEST(MostFactor, TheLargestStepAtWhichEveryWindowFitsItsScreen) {
    struct Case {
        std::vector<QSize> sizes;
        QSize available;
        int most;
    };
    // The main window and a dialog; room is left for the frames (16 x 48).
    const std::vector<QSize> windows{{513, 453}, {405, 413}};
    for (const Case& c : {
             Case{windows, {1280, 1024}, 215}, // (1024 - 48) / 453, in steps
             Case{windows, {1024, 768}, 155},
             Case{windows, {640, 480}, 100}, // never below 1
             Case{{{100, 10}}, {400, 2000}, 380},
             Case{{}, {800, 600}, 100},
         }) {
        EXPECT_EQ(MostFactor(c.sizes, c.available), c.most) << c.available.width();
    }
}

} // namespace
} // namespace kb::test
