// Starting programs, waiting for them, and opening documents and addresses.

#include "desktop/qt/QtDesktop.h"
#include "desktop/qt/QtText.h"
#include "launch/RunProgram.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace kb {

namespace {

// Relative to the folder Kestrelbay runs in, where the caller found it, not
// to the working directory the program is started in.
QString AbsolutePath(const std::string& path) {
    QString text = ToQt(path);
    if (!text.startsWith(u'/')) {
        text = QDir::currentPath() + u'/' + text;
    }
    return text;
}

// Gone, or ended and not yet collected by its parent: a detached program's
// parent is init, and not every init collects the orphans it adopts.
bool HasEnded(pid_t pid) {
    if (kill(pid, 0) != 0) {
        return errno == ESRCH;
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return kill(pid, 0) != 0 && errno == ESRCH;
    }
    // "pid (name) S ...": the state follows the last ")", since the name may hold one.
    const QByteArray fields = stat.readAll();
    const qsizetype state = fields.lastIndexOf(')') + 2;
    return state >= 2 && state < fields.size() && (fields[state] == 'Z' || fields[state] == 'X');
}

// A process descriptor becomes readable when its process ends.
void WaitForDescriptor(int descriptor) {
    QEventLoop loop;
    QSocketNotifier notifier(descriptor, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        // The descriptor stays readable: stop listening, or a wait nested
        // inside this one would be woken by it again and again.
        notifier.setEnabled(false);
        loop.quit();
    });
    // Returns early only when the application is quitting.
    loop.exec();
}

void WaitByPolling(pid_t pid) {
    if (HasEnded(pid)) {
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (HasEnded(pid)) {
            timer.stop();
            loop.quit();
        }
    });
    timer.start();
    loop.exec();
}

} // namespace

std::optional<Desktop::ProcessId> QtDesktop::StartProcess(const std::string& program,
                                                          const std::vector<std::string>& arguments,
                                                          const std::string& workingDirectory) {
    QStringList qtArguments;
    for (const std::string& argument : arguments) {
        qtArguments << ToQt(argument);
    }
    // Detached: the program is not our child and outlives Kestrelbay. Qt
    // reports a program that cannot be executed and a working directory that
    // cannot be entered as a failed start.
    qint64 pid = 0;
    if (!QProcess::startDetached(AbsolutePath(program), qtArguments, ToQt(workingDirectory),
                                 &pid)) {
        return std::nullopt;
    }
    return pid;
}

void QtDesktop::WaitForProcess(ProcessId process) {
    // 0 and negative numbers name process groups, not a process.
    if (process <= 0 || process > std::numeric_limits<pid_t>::max()) {
        return;
    }
    const auto pid = static_cast<pid_t>(process);
    if (waitMethod_ == WaitMethod::ProcessDescriptor) {
        const long descriptor = syscall(SYS_pidfd_open, pid, 0);
        if (descriptor >= 0) {
            WaitForDescriptor(static_cast<int>(descriptor));
            close(static_cast<int>(descriptor));
            return;
        }
        if (errno == ESRCH) {
            return; // already gone
        }
        // No pidfd_open in this kernel, or no descriptor to spare: ask instead.
    }
    WaitByPolling(pid);
}

bool QtDesktop::OpenDocument(const std::string& pathOrAddress) {
    const QString text = ToQt(pathOrAddress);
    if (HasUrlScheme(pathOrAddress) && !QFileInfo::exists(text)) {
        return QDesktopServices::openUrl(QUrl(text));
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(AbsolutePath(pathOrAddress)));
}

} // namespace kb
