// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FileDrop.h"

#include "ui/QtText.h"

#include <QByteArray>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

namespace kb {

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

} // namespace kb
