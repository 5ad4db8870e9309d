// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's artwork: the logo, the window icon and the button icons.
// The build turns the PNGs of src/ui/art into ready pixels (art_pack), so
// nothing is decoded when the windows are made.

#include <cstdint>
#include <initializer_list>

#include <QIcon>
#include <QPixmap>

namespace kb {

namespace art {

struct Picture {
    const char* name; // "logo", "launch-16", ...
    int width;
    int height;
    const std::uint32_t* pixels; // premultiplied ARGB, row after row
};

extern const Picture kPictures[];
extern const int kPictureCount;

} // namespace art

// A picture by name; a null pixmap when there is none of that name.
QPixmap ArtPixmap(const char* name);

// `name` drawn `size` device-independent pixels large on a screen of
// `pixelRatio` device pixels to one: made from the smallest of `name`,
// `name`@2x, ... that is at least that large, so that a picture is scaled
// down, never blown up (unless there is none so large).
QPixmap ArtPixmap(const char* name, QSize size, qreal pixelRatio);

// The sizes `name`-16, `name`-24, ... of one icon, each made when first
// shown.
QIcon ArtIcon(const char* name, std::initializer_list<int> sizes);

} // namespace kb
