#pragma once

// "Program setup": the list of game WADs (add, rename, remove) and the
// folder each engine lives in, with a way to each engine's options.

#include "ui/FixedDialog.h"

namespace kb {

struct ProgramState;
struct Forms;
class Desktop;

class frmSetup : public FixedDialog {
    Q_OBJECT

public:
    frmSetup(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent = nullptr);
    ~frmSetup() override;

    // Refills both lists from the records, keeping the selected rows where
    // possible.
    void SetupLists();

private:
    ProgramState& state_;
    Desktop& desktop_;
    Forms& forms_;
};

} // namespace kb
