#pragma once

// "Kestrelbay credits": who made the program, with two web links.

#include "ui/FixedDialog.h"

namespace kb {

struct ProgramState;
struct Forms;
class Desktop;

class frmCredits : public FixedDialog {
    Q_OBJECT

public:
    frmCredits(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent = nullptr);
    ~frmCredits() override;

private:
    ProgramState& state_;
    Desktop& desktop_;
    Forms& forms_;
};

} // namespace kb
