#pragma once

// An engine's optional switches, one check box each, with a preview of the
// text they add to the engine's command line.

#include "ui/FixedDialog.h"

#include <cstdint>

namespace kb {

struct ProgramState;
struct Forms;
class Desktop;

class frmEngineSettings : public FixedDialog {
    Q_OBJECT

public:
    frmEngineSettings(ProgramState& state, Desktop& desktop, Forms& forms,
                      QWidget* parent = nullptr);
    ~frmEngineSettings() override;

    // Prepares the dialog for the engine at EngineNum in Engines; callers
    // then show it modally.
    void PassEngine(std::int32_t EngineNum);

private:
    ProgramState& state_;
    Desktop& desktop_;
    Forms& forms_;
    std::int32_t engine_ = -1;
};

} // namespace kb
