#include "ui/frmEngineSettings.h"

namespace kb {

namespace {

constexpr int kClientWidth = 5355;
constexpr int kClientHeight = 5295;

} // namespace

frmEngineSettings::frmEngineSettings(ProgramState& state, Desktop& desktop, Forms& forms,
                                     QWidget* parent)
    : FixedDialog(parent, "frmEngineSettings", QStringLiteral("Engine settings"), kClientWidth,
                  kClientHeight),
      state_(state), desktop_(desktop), forms_(forms) {}

frmEngineSettings::~frmEngineSettings() = default;

void frmEngineSettings::PassEngine(std::int32_t EngineNum) {
    engine_ = EngineNum;
}

} // namespace kb
