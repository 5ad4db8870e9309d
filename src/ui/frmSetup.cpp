#include "ui/frmSetup.h"

namespace kb {

namespace {

constexpr int kClientWidth = 6075;
constexpr int kClientHeight = 6195;

} // namespace

frmSetup::frmSetup(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent)
    : FixedDialog(parent, "frmSetup", QStringLiteral("Program setup"), kClientWidth, kClientHeight),
      state_(state), desktop_(desktop), forms_(forms) {}

frmSetup::~frmSetup() = default;

void frmSetup::SetupLists() {}

} // namespace kb
