// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FileDrop.h"

#include "desktop/Desktop.h"
#include "launch/DroppedFiles.h"
#include "ui/QtText.h"

#include <optional>
#include <utility>

#include <QByteArray>
#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>
#include <QWidget>

namespace kb {

namespace {

// Every address of the drop, in the dropped order.
std::vector<DroppedItem> DroppedItems(const QMimeData& Data) {
    const QString listType = QStringLiteral("text/uri-list");
    if (Data.hasFormat(listType)) {
        // QUrl would turn a name's bytes that are no UTF-8 into U+FFFD.
        const QByteArray list = Data.data(listType);
        return ParseUriList(
            std::string_view(list.constData(), static_cast<std::size_t>(list.size())),
            FromQt(QSysInfo::machineHostName()));
    }
    std::vector<DroppedItem> items;
    for (const QUrl& url : Data.urls()) {
        items.push_back(url.isLocalFile() ? DroppedItem{true, FromQt(url.toLocalFile())}
                                          : DroppedItem{false, FromQt(url.toDisplayString())});
    }
    return items;
}

// Whether a drag or drop carries files.
bool HasFiles(const QMimeData* Data) {
    return Data != nullptr && Data->hasUrls();
}

// The local files of a drop, or the refusal shown and nothing.
std::optional<std::vector<std::string>> DroppedPaths(const QMimeData& Data, Desktop& desktop) {
    std::vector<DroppedItem> items = DroppedItems(Data);
    if (const auto refusal = RefuseDrop(items)) {
        desktop.MessageBox(*refusal, MessageIcon::Exclamation);
        return std::nullopt;
    }
    std::vector<std::string> paths;
    paths.reserve(items.size());
    for (DroppedItem& item : items) {
        paths.push_back(std::move(item.Text));
    }
    return paths;
}

} // namespace

FileDropTarget::FileDropTarget(QWidget& target, Desktop& desktop, Take take, OtherDrags others)
    : QObject(&target), desktop_(desktop), take_(std::move(take)), others_(others) {
    target.setAcceptDrops(true);
    target.installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return QObject::eventFilter(watched, event);
    }
    auto* drop = static_cast<QDropEvent*>(event);
    if (!HasFiles(drop->mimeData())) {
        if (others_ == OtherDrags::PassOn) {
            return false;
        }
        drop->ignore();
        return true;
    }
    // Taken as a copy: the files stay where they are.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type != QEvent::Drop) {
        return true;
    }
    if (const auto paths = DroppedPaths(*drop->mimeData(), desktop_)) {
        take_(*paths, drop->position().toPoint());
    }
    return true;
}

} // namespace kb
