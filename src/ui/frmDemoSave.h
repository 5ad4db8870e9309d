#pragma once

// "Save demo": offers a freshly recorded demo for saving under a name of the
// user's choice, or for discarding.

#include "ui/FixedDialog.h"

#include <string>

namespace kb {

struct ProgramState;
struct Forms;
class Desktop;

class frmDemoSave : public FixedDialog {
    Q_OBJECT

public:
    frmDemoSave(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent = nullptr);
    ~frmDemoSave() override;

    // Set by Record before the engine runs.
    std::string DemoFileName; // the temporary demo file, full path
    std::string DemoExt;      // the engine's demo extension, without the dot

private:
    ProgramState& state_;
    Desktop& desktop_;
    Forms& forms_;
};

} // namespace kb
