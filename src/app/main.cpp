// Kestrelbay's entry point: the real desktop, the program folder, the
// arguments, then start-up.

#include "app/modMain.h"
#include "config/modDefinitions.h"
#include "desktop/qt/QtDesktop.h"
#include "desktop/qt/QtText.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    kb::ProgramState state;
    state.ProgramFolder = kb::FromQt(QCoreApplication::applicationDirPath());
    // Qt has taken out its own options (-platform, -style, ...); every other
    // argument names one file. A relative name is made absolute here: the
    // engine runs in its own folder and would look for it there.
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        std::string path = kb::FromQt(arguments[i]);
        std::error_code error;
        if (!path.empty() && !path.starts_with('/')) {
            const std::filesystem::path absolute = std::filesystem::absolute(path, error);
            if (!error) {
                path = absolute.string();
            }
        }
        state.CommandLine.push_back(std::move(path));
    }

    kb::QtDesktop desktop;
    kb::modMain program(state, desktop);
    if (!program.Main()) {
        return 1;
    }
    return QApplication::exec();
}
