// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An engine's optional switches, one check box each, with a preview of the
// text they add to the engine's command line. A tick is stored in the
// engine's options at once; "Accept" only closes the dialog.

#include "ui/FixedDialog.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kb {

struct ProgramState;
struct EngineInfo;
class ElidedLabel;

class frmEngineSettings : public FixedDialog {
    Q_OBJECT

public:
    explicit frmEngineSettings(ProgramState& state, QWidget* parent = nullptr);
    ~frmEngineSettings() override;

    // Prepares the dialog for the engine at EngineNum in Engines; callers
    // then show it modally.
    void PassEngine(std::int32_t EngineNum);

private:
    static constexpr int kBoxes = 16;

    void CreateControls();
    void SetTabOrder();
    // The engine shown, or null when EngineNum named none.
    EngineInfo* Engine() const;
    void ShowOptions();
    void ShowPreview();
    void chkOptions_Click(int Index, bool Ticked);

    ProgramState& state_;
    std::int32_t engine_ = -1;

    QGroupBox* Frame1 = nullptr;
    std::array<QCheckBox*, kBoxes> chkOptions{};
    QLabel* lblParametersCaption = nullptr;
    ElidedLabel* lblParameters = nullptr;
    QPushButton* cmdAccept = nullptr;
};

} // namespace kb
