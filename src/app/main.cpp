// Kestrelbay's entry point: the real desktop, the program folder, the
// arguments, then start-up.

#include "app/modMain.h"
#include "config/modDefinitions.h"
#include "desktop/qt/QtDesktop.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    kb::ProgramState state;
    state.ProgramFolder = QCoreApplication::applicationDirPath().toLocal8Bit().toStdString();
    // Qt has taken out its own options (-platform, -style, ...); every other
    // argument names one file.
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        state.CommandLine.push_back(arguments[i].toLocal8Bit().toStdString());
    }

    kb::QtDesktop desktop;
    kb::modMain program(state, desktop);
    if (!program.Main()) {
        return 1;
    }
    return QApplication::exec();
}
