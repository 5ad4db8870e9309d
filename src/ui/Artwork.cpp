// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Artwork.h"

#include <cstring>
#include <string>

#include <QImage>

namespace kb {

QPixmap ArtPixmap(const char* name) {
    for (int i = 0; i < art::kPictureCount; ++i) {
        const art::Picture& picture = art::kPictures[i];
        if (std::strcmp(picture.name, name) == 0) {
            // The image only borrows the pixels; the pixmap takes its own copy.
            const QImage image(reinterpret_cast<const uchar*>(picture.pixels), picture.width,
                               picture.height, picture.width * 4,
                               QImage::Format_ARGB32_Premultiplied);
            return QPixmap::fromImage(image);
        }
    }
    return {};
}

QPixmap ArtPixmap(const char* name, QSize size, qreal pixelRatio) {
    const QSize device = (QSizeF(size) * pixelRatio).toSize();
    const std::string prefix = std::string(name) + "@";
    const art::Picture* best = nullptr;
    for (int i = 0; i < art::kPictureCount; ++i) {
        const art::Picture& picture = art::kPictures[i];
        if (std::strcmp(picture.name, name) != 0 &&
            std::strncmp(picture.name, prefix.c_str(), prefix.size()) != 0) {
            continue;
        }
        const bool large = picture.width >= device.width() && picture.height >= device.height();
        const bool bestLarge =
            best != nullptr && best->width >= device.width() && best->height >= device.height();
        if (best == nullptr || (large && (!bestLarge || picture.width < best->width)) ||
            (!large && !bestLarge && picture.width > best->width)) {
            best = &picture;
        }
    }
    if (best == nullptr) {
        return {};
    }
    QPixmap pixmap = ArtPixmap(best->name);
    if (pixmap.size() != device) {
        pixmap = pixmap.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

QIcon ArtIcon(const char* name, std::initializer_list<int> sizes) {
    QIcon icon;
    for (const int size : sizes) {
        icon.addPixmap(ArtPixmap((std::string(name) + "-" + std::to_string(size)).c_str()));
    }
    return icon;
}

} // namespace kb
