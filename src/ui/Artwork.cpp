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

QIcon ArtIcon(const char* name, std::initializer_list<int> sizes) {
    QIcon icon;
    for (const int size : sizes) {
        icon.addPixmap(ArtPixmap((std::string(name) + "-" + std::to_string(size)).c_str()));
    }
    return icon;
}

} // namespace kb
