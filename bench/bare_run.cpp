// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the Run click: a plain Qt window with one button where
// the main window has "Run"; a click starts the engine with posix_spawn in
// the engine's folder, nothing else.
//
//   bare_run ENGINE_FOLDER PROGRAM

#include <csignal>
#include <spawn.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>

extern char** environ;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        return 2;
    }
    std::signal(SIGCHLD, SIG_IGN); // the engines are reaped by the system
    QDialog window;
    window.setWindowTitle("Bare");
    window.setFixedSize(513, 453);
    auto* run = new QPushButton("Run", &window);
    run->setGeometry(392, 392, 97, 25);
    QObject::connect(run, &QPushButton::clicked, [&] {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, argv[1]);
        char* arguments[] = {argv[2], nullptr};
        pid_t pid = 0;
        posix_spawn(&pid, argv[2], &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
    });
    window.show();
    return QApplication::exec();
}
