// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmEngineSettings.h"

#include "config/modDefinitions.h"
#include "launch/CommandLine.h"
#include "ui/ControlLayout.h"
#include "ui/ElidedLabel.h"
#include "ui/MakeControl.h"
#include "ui/QtText.h"
#include "ui/SharedFont.h"

#include <array>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>

namespace kb {

namespace {

// Builds the dialog of an engine's optional switches and keeps it in step with the shared
// ProgramState. The constructor creates and places sixteen check boxes once; PassEngine then
// points them at an engine, hiding the boxes it has no switch for. A tick travels through
// chkOptions_Click into the engine's Options, and the preview line is rebuilt from there, so the
// controls hold no settings of their own. PassEngine has to run before the dialog is shown, since
// until then no engine is chosen and the boxes carry placeholder captions.
constexpr int kClientWidth = 5355;
constexpr int kClientHeight = 5295;

// The check boxes stand in two columns of eight inside the frame; their
// names carry their index, "chkOptions(0)" to "chkOptions(15)".
constexpr ControlPlace OptionPlace(const char* name, int index) {
    // Places are relative to Frame1, the boxes' parent. Index 9, for example, falls in the right
    // column's second row: x = 2580, y = 420 + 360 * 1 = 780.
    return {name, index < 8 ? 300 : 2580, 420 + 360 * (index % 8), 2220, 255};
}

constexpr std::array<const char*, 16> kOptionNames{
    "chkOptions(0)",  "chkOptions(1)",  "chkOptions(2)",  "chkOptions(3)",
    "chkOptions(4)",  "chkOptions(5)",  "chkOptions(6)",  "chkOptions(7)",
    "chkOptions(8)",  "chkOptions(9)",  "chkOptions(10)", "chkOptions(11)",
    "chkOptions(12)", "chkOptions(13)", "chkOptions(14)", "chkOptions(15)",
};

constexpr std::array kLayout{
    ControlPlace{"Frame1", 180, 180, 4995, 3495},
    OptionPlace(kOptionNames[0], 0),
    OptionPlace(kOptionNames[1], 1),
    OptionPlace(kOptionNames[2], 2),
    OptionPlace(kOptionNames[3], 3),
    OptionPlace(kOptionNames[4], 4),
    OptionPlace(kOptionNames[5], 5),
    OptionPlace(kOptionNames[6], 6),
    OptionPlace(kOptionNames[7], 7),
    OptionPlace(kOptionNames[8], 8),
    OptionPlace(kOptionNames[9], 9),
    OptionPlace(kOptionNames[10], 10),
    OptionPlace(kOptionNames[11], 11),
    OptionPlace(kOptionNames[12], 12),
    OptionPlace(kOptionNames[13], 13),
    OptionPlace(kOptionNames[14], 14),
    OptionPlace(kOptionNames[15], 15),
    ControlPlace{"lblParametersCaption", 300, 3840, 1875, 195},
    ControlPlace{"lblParameters", 240, 4080, 4875, 315},
    ControlPlace{"cmdAccept", 3600, 4740, 1575, 375},
};

// A switch's caption as a check box shows it: whole when it fits, else cut
// with "..." and whole in the tool tip.
void SetCaption(QCheckBox& box, const QString& caption) {
    QStyleOptionButton option;
    // Takes over the box's present size and state, so the box must already have its place in the
    // layout or the room measured below is wrong.
    option.initFrom(&box);
    option.text = caption;
    const int room =
        box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box).width();
    const QString shown = box.fontMetrics().elidedText(caption, Qt::ElideRight, room);
    box.setText(shown);
    // The boxes are reused from engine to engine, so a caption that fits must also clear the tool
    // tip left by an earlier, longer one.
    box.setToolTip(shown == caption ? QString() : caption);
}

} // namespace

frmEngineSettings::frmEngineSettings(ProgramState& state, QWidget* parent)
    : FixedDialog(parent, "frmEngineSettings", QStringLiteral("Engine settings"), kClientWidth,
                  kClientHeight),
      state_(state) {
    // The controls must exist before SetLayout, which places them by the names given here.
    CreateControls();
    const int missing = SetLayout(kLayout);
    Q_ASSERT(missing == 0);
    (void)missing;
    SetTabOrder();
    SetFirstControl(chkOptions[0]);
    cmdAccept->setDefault(true);
    connect(cmdAccept, &QPushButton::clicked, this, &QDialog::accept);
}

frmEngineSettings::~frmEngineSettings() = default;

void frmEngineSettings::CreateControls() {
    Frame1 = Make<QGroupBox>(this, "Frame1");
    Frame1->setTitle(QStringLiteral("Options"));
    for (int j = 0; j < kBoxes; ++j) {
        auto* box = Make<QCheckBox>(Frame1, kOptionNames[std::size_t(j)],
                                    QStringLiteral("Option %1").arg(j + 1));
        // Each use gives the boxes the engine's own captions.
        MarkDynamicText(*box);
        // toggled also fires when code changes the state, not just on a user's click; ShowOptions
        // blocks it for that reason.
        connect(box, &QCheckBox::toggled, this,
                [this, j](bool ticked) { chkOptions_Click(j, ticked); });
        chkOptions[std::size_t(j)] = box;
    }

    lblParametersCaption =
        Make<QLabel>(this, "lblParametersCaption", QStringLiteral("Command line parameters"));

    // A read-only field to look at: the style's one-line outline, not a
    // sunken panel, whose light edges vanish on the light field.
    lblParameters = Make<ElidedLabel>(this, "lblParameters");
    lblParameters->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    lblParameters->setBackgroundRole(QPalette::Light); // the 3-D highlight colour
    lblParameters->setAutoFillBackground(true);
    lblParameters->setMargin(2);
    MarkDynamicText(*lblParameters);

    cmdAccept = Make<QPushButton>(this, "cmdAccept", QStringLiteral("Accept"));
}

void frmEngineSettings::SetTabOrder() {
    std::vector<QWidget*> order(chkOptions.begin(), chkOptions.end());
    order.push_back(cmdAccept);
    // Qt links tab stops in pairs, so each control is chained to the one before it, in order,
    // ending at Accept.
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

// Looked up anew from the index at each call instead of keeping a pointer; -1 or an index past the
// last engine gives null, which every caller checks.
EngineInfo* frmEngineSettings::Engine() const {
    if (engine_ < 0 || engine_ >= state_.EngineCount()) {
        return nullptr;
    }
    return &state_.Engines[std::size_t(engine_)];
}

void frmEngineSettings::PassEngine(std::int32_t EngineNum) {
    // Must be set first: the title, the boxes and the preview all find their engine through it.
    engine_ = EngineNum;
    const EngineInfo* engine = Engine();
    setWindowTitle(QStringLiteral("Engine settings of ") +
                   (engine != nullptr ? ToQt(engine->RealName) : QString()));
    ShowOptions();
    ShowPreview();
}

void frmEngineSettings::ShowOptions() {
    const EngineInfo* engine = Engine();
    // With no engine the count is 0, so every box is hidden and the null pointer is never
    // followed. With three switches, boxes 0 to 2 are filled and 3 to 15 hidden; switches past the
    // sixteenth get no box.
    const std::size_t count = engine != nullptr ? engine->Parameters.size() : 0;
    for (std::size_t j = 0; j < chkOptions.size(); ++j) {
        QCheckBox* box = chkOptions[j];
        if (j >= count) {
            box->hide();
            continue;
        }
        SetCaption(*box, ToQt(engine->Parameters[j].Name));
        {
            // Showing the state is no change of it.
            const QSignalBlocker quiet(box);
            // Unblocked, a changed state would run chkOptions_Click, writing back the value just
            // read and rebuilding the preview once per box.
            box->setChecked(engine->Options[j]);
        }
        box->show();
    }
}

void frmEngineSettings::ShowPreview() {
    const EngineInfo* engine = Engine();
    lblParameters->setText(engine != nullptr ? ToQt(EngineParameters(*engine)) : QString());
}

void frmEngineSettings::chkOptions_Click(int Index, bool Ticked) {
    EngineInfo* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    // Stored before the preview is refreshed, because ShowPreview reads the engine's record and
    // not the boxes.
    engine->Options[std::size_t(Index)] = Ticked;
    ShowPreview();
}

} // namespace kb
