#include "ui/frmCredits.h"

namespace kb {

namespace {

constexpr int kClientWidth = 4710;
constexpr int kClientHeight = 4590;

} // namespace

frmCredits::frmCredits(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent)
    : FixedDialog(parent, "frmCredits", QStringLiteral("Kestrelbay credits"), kClientWidth,
                  kClientHeight),
      state_(state), desktop_(desktop), forms_(forms) {}

frmCredits::~frmCredits() = default;

} // namespace kb
