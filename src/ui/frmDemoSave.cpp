#include "ui/frmDemoSave.h"

namespace kb {

namespace {

constexpr int kClientWidth = 5475;
constexpr int kClientHeight = 1755;

} // namespace

frmDemoSave::frmDemoSave(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent)
    : FixedDialog(parent, "frmDemoSave", QStringLiteral("Save demo"), kClientWidth, kClientHeight),
      state_(state), desktop_(desktop), forms_(forms) {}

frmDemoSave::~frmDemoSave() = default;

} // namespace kb
