// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmCredits.h"

#include "config/CreditLinks.h"
#include "config/modDefinitions.h"
#include "launch/RunProgram.h"
#include "text/UrlScheme.h"
#include "ui/CaptionFit.h"
#include "ui/ControlLayout.h"
#include "ui/ElidedLabel.h"
#include "ui/MakeControl.h"
#include "ui/QtText.h"
#include "ui/SharedFont.h"
#include "ui/Twips.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace kb {

namespace {

constexpr int kClientWidth = 4710;
constexpr int kClientHeight = 4590;
// No line runs closer than this to the right edge.
constexpr int kRightMargin = 180;
// The most the code link's address may take; the label keeps this width.
constexpr int kCodeLinkWidth = 1890;

constexpr std::array kLayout{
    ControlPlace{"lblCreditType0", 240, 240, 1095, 195},
    ControlPlace{"lblProgrammer", 300, 540, 1650, 195},
    ControlPlace{"lblCreditType1", 240, 1080, 1335, 195},
    ControlPlace{"lblCodeCredit", 300, 1380, 2160, 195},
    ControlPlace{"lblCodeLink", 2400, 1380, kCodeLinkWidth, 195},
    ControlPlace{"lblThingy1", 4260, 1380, 45, 195},
    ControlPlace{"lblCreditType2", 180, 1920, 1035, 195},
    ControlPlace{"lblTester1", 300, 2220, 930, 195},
    ControlPlace{"lblTester2", 300, 2460, 2280, 195},
    ControlPlace{"lblCreditType3", 180, 3000, 675, 195},
    ControlPlace{"lblIconCredit", 300, 3300, 1080, 195},
    ControlPlace{"lblIconLink", 1380, 3300, 2040, 195},
    ControlPlace{"lblThingy2", 3420, 3300, 45, 195},
    ControlPlace{"cmdOK", 2820, 4020, 1695, 375},
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = Make<QLabel>(parent, name, text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

LinkLabel* MakeLinkLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = Make<LinkLabel>(parent, name, text);
    MakeLink(*label);
    // The address comes from the shipped data, not from this window.
    MarkDynamicText(*label);
    return label;
}

// An address as the credits show it: without its scheme and the "//" after it.
QString AddressText(std::string_view address) {
    if (HasUrlScheme(address)) {
        address.remove_prefix(address.find(':') + 1);
        if (address.starts_with("//")) {
            address.remove_prefix(2);
        }
    }
    return ToQt(std::string(address));
}

int TextWidth(const QLabel& label) {
    return label.fontMetrics().horizontalAdvance(label.text()) + 2 * label.margin();
}

// Places `label` at `left` on its line, as wide as its text or `most`.
int PlaceAt(QLabel& label, int left, int most) {
    const int width = std::min(TextWidth(label), std::max(most, 0));
    label.setGeometry(left, label.y(), width, label.height());
    return left + width;
}

} // namespace

frmCredits::frmCredits(ProgramState& state, Desktop& desktop, QWidget* parent)
    : FixedDialog(parent, "frmCredits", QStringLiteral("Kestrelbay credits"), kClientWidth,
                  kClientHeight),
      state_(state), desktop_(desktop) {
    CreateControls();
    const int missing = SetLayout(kLayout);
    Q_ASSERT(missing == 0);
    (void)missing;
    LayOutExtras();

    cmdOK->setDefault(true);
    SetFirstControl(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(lblCodeLink, &LinkLabel::clicked, this, [this] { OpenLink(codeLink_); });
    connect(lblIconLink, &LinkLabel::clicked, this, [this] { OpenLink(iconLink_); });
}

frmCredits::~frmCredits() = default;

void frmCredits::CreateControls() {
    // cmdOK first: it is the first stop of the keyboard and holds the focus.
    cmdOK = Make<QPushButton>(this, "cmdOK", QStringLiteral("OK"));

    lblCreditType0 = MakeLabel(this, "lblCreditType0", QStringLiteral("Programming"));
    lblProgrammer = MakeLabel(this, "lblProgrammer", QStringLiteral("The Kestrelbay developers"));

    lblCreditType1 = MakeLabel(this, "lblCreditType1", QStringLiteral("Additional code"));
    lblCodeCredit = MakeLabel(this, "lblCodeCredit", QStringLiteral("Kestrelbay contributors ("));
    lblCodeLink = MakeLinkLabel(this, "lblCodeLink", QString());
    lblThingy1 = MakeLabel(this, "lblThingy1", QStringLiteral(")"));

    lblCreditType2 = MakeLabel(this, "lblCreditType2", QStringLiteral("Beta testing"));
    lblTester1 = MakeLabel(this, "lblTester1", QStringLiteral("Early users"));
    lblTester2 = MakeLabel(this, "lblTester2", QStringLiteral("Everyone who reported a bug"));

    // The program's own artwork (src/ui/art).
    lblCreditType3 = MakeLabel(this, "lblCreditType3", QStringLiteral("Icon art"));
    lblIconCredit = MakeLabel(this, "lblIconCredit", QStringLiteral("Kestrelbay art ("));
    lblIconLink = MakeLinkLabel(this, "lblIconLink", QString());
    lblThingy2 = MakeLabel(this, "lblThingy2", QStringLiteral(")"));

    for (QLabel* heading : {lblCreditType0, lblCreditType1, lblCreditType2, lblCreditType3}) {
        MakeHeading(*heading);
    }
}

void frmCredits::LayOutExtras() {
    // Labels size themselves to their texts, which may take the room up to
    // the next piece of their line or to the right margin.
    const int lineEnd = TwipsToPixels(kClientWidth - kRightMargin, LayoutFactor(*this));
    for (QLabel* label : {lblCreditType0, lblProgrammer, lblCreditType1, lblThingy1, lblCreditType2,
                          lblTester1, lblTester2, lblCreditType3, lblThingy2}) {
        SetCaptionRoom(*label, lineEnd - label->x());
    }
    SetCaptionRoom(*lblCodeCredit, lblCodeLink->x() - lblCodeCredit->x());
    SetCaptionRoom(*lblIconCredit, lblIconLink->x() - lblIconCredit->x());
    if (isVisible()) {
        ArrangeLabels();
    }
}

void frmCredits::ArrangeLabels() {
    const int factor = LayoutFactor(*this);
    const int lineEnd = TwipsToPixels(kClientWidth - kRightMargin, factor);
    for (QLabel* label : {lblCreditType0, lblProgrammer, lblCreditType1, lblCreditType2, lblTester1,
                          lblTester2, lblCreditType3}) {
        PlaceAt(*label, label->x(), lineEnd - label->x());
    }

    // The address keeps its fixed box; ")" follows the text shown in it.
    int x = PlaceAt(*lblCodeCredit, lblCodeCredit->x(), lineEnd - lblCodeCredit->x());
    const int codeLinkWidth = TwipsToPixels(kCodeLinkWidth, factor);
    lblCodeLink->setGeometry(x, lblCodeLink->y(), codeLinkWidth, lblCodeLink->height());
    x += std::min(TextWidth(*lblCodeLink), codeLinkWidth);
    PlaceAt(*lblThingy1, x, lineEnd - x);

    x = PlaceAt(*lblIconCredit, lblIconCredit->x(), lineEnd - lblIconCredit->x());
    x = PlaceAt(*lblIconLink, x, lineEnd - x - TextWidth(*lblThingy2));
    PlaceAt(*lblThingy2, x, lineEnd - x);
}

void frmCredits::LoadLinks() {
    const CreditLinks links = LoadCreditLinks(CreditsFileName(state_));
    codeLink_ = links.CodeLink;
    iconLink_ = links.IconLink;
    lblCodeLink->setText(AddressText(codeLink_));
    lblIconLink->setText(AddressText(iconLink_));
    linksLoaded_ = true;
}

// Arranged when it can be seen, in the font it is seen in.
void frmCredits::showEvent(QShowEvent* event) {
    if (!linksLoaded_) {
        LoadLinks();
    }
    ArrangeLabels();
    FixedDialog::showEvent(event);
}

void frmCredits::changeEvent(QEvent* event) {
    FixedDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange && isVisible()) {
        ArrangeLabels();
    }
}

void frmCredits::OpenLink(const std::string& Address) {
    // The browser opens beside the dialog, which stays open; whether it
    // could open the address is not ours to report.
    if (!Address.empty()) {
        RunProgram(desktop_, state_.ProgramFolder, Address, "", kShowMaximized, false);
    }
}

} // namespace kb
