// SPDX-License-Identifier: GPL-3.0-or-later
// The modal boxes and the file choosers.

#include "qtdesktop/QtDesktop.h"

#include "ui/QtText.h"

#include <limits>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace kb {

namespace {

// Boxes and choosers are modal over whichever window the user is working in.
QWidget* Owner() {
    return QApplication::activeWindow();
}

// Qt cuts the text of a line edit at 32,767 characters unless told
// otherwise: a long title or path would come back shorter than it went in.
void AllowLongText(QWidget& dialog) {
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        edit->setMaxLength(std::numeric_limits<int>::max());
    }
}

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

// One entry of Qt's filter list: the description, then in parentheses the
// patterns Qt matches with. The dialog hides the parenthesised part
// (HideNameFilterDetails), so the user sees the description exactly as
// written, whether or not it shows its patterns itself.
QString FilterEntry(const FileFilter& filter) {
    QStringList patterns;
    for (QString pattern : ToQt(filter.pattern).split(u';', Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        // "*.*" means every file, also those without an extension.
        if (pattern == QLatin1String("*.*")) {
            pattern = QStringLiteral("*");
        }
        if (!pattern.isEmpty()) {
            patterns << pattern;
        }
    }
    if (patterns.isEmpty()) {
        patterns << QStringLiteral("*");
    }
    return ToQt(filter.description) + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

// Qt's own dialog on every desktop: its file list matches the patterns
// regardless of letter case (DOOM2.WAD is a WAD file), which native dialogs
// do not all do.
void Prepare(QFileDialog& dialog, const std::vector<FileFilter>& filters,
             const std::string& startFolder) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    AllowLongText(dialog);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (!startFolder.empty()) {
        dialog.setDirectory(ToQt(startFolder));
    }
    QStringList entries;
    for (const FileFilter& filter : filters) {
        entries << FilterEntry(filter);
    }
    if (!entries.isEmpty()) {
        dialog.setNameFilters(entries); // the first one is selected
    }
}

// 1 for the first filter. The dialog names the selected filter as it shows
// it, without the hidden patterns; with two equal descriptions the first one
// counts.
int SelectedFilter(const QFileDialog& dialog, const std::vector<FileFilter>& filters) {
    const QString selected = dialog.selectedNameFilter();
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (selected == FilterEntry(filters[i]) ||
            selected == ToQt(filters[i].description).simplified()) {
            return static_cast<int>(i) + 1;
        }
    }
    return filters.empty() ? 0 : 1;
}

} // namespace

void QtDesktop::MessageBox(const std::string& text, MessageIcon icon) {
    QMessageBox box(BoxIcon(icon), QStringLiteral("Kestrelbay"), ToQt(text), QMessageBox::Ok,
                    Owner());
    // File names may hold "<" and "&": never read the text as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtDesktop::AskYesNo(const std::string& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kestrelbay"), ToQt(question),
                    QMessageBox::Yes | QMessageBox::No, Owner());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool QtDesktop::MoveToTrash(const std::string& path) {
    return QFile::moveToTrash(ToQt(path));
}

std::string QtDesktop::InputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText) {
    QInputDialog box(Owner());
    box.setWindowTitle(ToQt(title));
    box.setLabelText(ToQt(prompt));
    box.setInputMode(QInputDialog::TextInput);
    // Before the text: it would be cut at Qt's default limit.
    AllowLongText(box);
    box.setTextValue(ToQt(defaultText));
    return box.exec() == QDialog::Accepted ? FromQt(box.textValue()) : std::string();
}

std::vector<std::string> QtDesktop::AskOpenFiles(const OpenFileRequest& request) {
    QFileDialog dialog(Owner(), ToQt(request.title));
    Prepare(dialog, request.filters, request.startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt picks several files only among existing ones.
    dialog.setFileMode(request.multiple    ? QFileDialog::ExistingFiles
                       : request.mustExist ? QFileDialog::ExistingFile
                                           : QFileDialog::AnyFile);
    std::vector<std::string> chosen;
    if (dialog.exec() == QDialog::Accepted) {
        for (const QString& file : dialog.selectedFiles()) {
            chosen.push_back(FromQt(file));
        }
    }
    return chosen;
}

SaveFileAnswer QtDesktop::AskSaveFile(const SaveFileRequest& request) {
    QFileDialog dialog(Owner(), ToQt(request.title));
    Prepare(dialog, request.filters, request.startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    SaveFileAnswer answer;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        answer.path = FromQt(dialog.selectedFiles().constFirst());
    }
    // Reported after a cancel too, as the chooser leaves it.
    answer.filterIndex = SelectedFilter(dialog, request.filters);
    return answer;
}

std::string QtDesktop::AskFolder(const std::string& title) {
    QFileDialog dialog(Owner(), ToQt(title), QDir::homePath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    AllowLongText(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return "";
    }
    return FromQt(dialog.selectedFiles().constFirst());
}

} // namespace kb
