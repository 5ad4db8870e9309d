// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Artwork.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace kb {

namespace {

const art::Picture* FindPicture(const char* name) {
    for (int i = 0; i < art::kPictureCount; ++i) {
        if (std::strcmp(art::kPictures[i].name, name) == 0) {
            return &art::kPictures[i];
        }
    }
    return nullptr;
}

// The picture's pixels, borrowed: nothing is copied until a pixmap is made.
QImage Borrowed(const art::Picture& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                  picture.width * 4, QImage::Format_ARGB32_Premultiplied);
}

// `device` pixels of `picture`: its own when it is that size, else scaled
// straight from the borrowed pixels (one copy, of the size shown).
QPixmap PixmapOf(const art::Picture& picture, QSize device) {
    const QImage image = Borrowed(picture);
    if (image.size() == device) {
        return QPixmap::fromImage(image); // the pixmap takes its own copy
    }
    return QPixmap::fromImage(
        image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// An icon whose sizes are made when first asked for, so that a window shows
// its icons without copying every size of each at start-up. Like an icon of
// added pixmaps, a size is drawn from the smallest picture at least as
// large (else the largest), scaled down to fit.
class ArtIconEngine : public QIconEngine {
public:
    ArtIconEngine(std::string name, std::vector<int> sizes)
        : name_(std::move(name)), sizes_(std::move(sizes)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const auto key = std::make_tuple(size.width(), size.height(), static_cast<int>(mode));
        if (const auto made = made_.find(key); made != made_.end()) {
            return made->second;
        }
        const int chosen = SideFor(size);
        const art::Picture* picture = FindPicture((name_ + "-" + std::to_string(chosen)).c_str());
        if (picture == nullptr) {
            return {};
        }
        const QSize fits = QSize(picture->width, picture->height).boundedTo(size);
        QPixmap made = PixmapOf(*picture, fits);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QApplication::palette();
            made = QApplication::style()->generatedIconPixmap(mode, made, &option);
        }
        (void)state;
        return made_.emplace(key, made).first->second;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int chosen = SideFor(size);
        return QSize(chosen, chosen).boundedTo(size);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatioF();
        const QPixmap shown = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        painter->drawPixmap(rect, shown);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : sizes_) {
            sizes.append(QSize(side, side));
        }
        return sizes;
    }

    QIconEngine* clone() const override { return new ArtIconEngine(name_, sizes_); }
    QString key() const override { return QStringLiteral("kb.art"); }

private:
    // The smallest picture's side at least as large as `size`, else the largest.
    int SideFor(const QSize& size) const {
        const int wanted = std::max(size.width(), size.height());
        const auto found = std::lower_bound(sizes_.begin(), sizes_.end(), wanted);
        return found != sizes_.end() ? *found : sizes_.back();
    }

    std::string name_;
    std::vector<int> sizes_; // ascending
    std::map<std::tuple<int, int, int>, QPixmap> made_;
};

} // namespace

QPixmap ArtPixmap(const char* name) {
    const art::Picture* picture = FindPicture(name);
    return picture != nullptr ? PixmapOf(*picture, QSize(picture->width, picture->height))
                              : QPixmap();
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
    QPixmap pixmap = PixmapOf(*best, device);
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

QIcon ArtIcon(const char* name, std::initializer_list<int> sizes) {
    std::vector<int> sides(sizes);
    std::sort(sides.begin(), sides.end());
    return QIcon(new ArtIconEngine(name, std::move(sides)));
}

} // namespace kb
