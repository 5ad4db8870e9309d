// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a plain Qt window holding as many widgets of
// the same kinds, in the same places and at the same size as the main
// window, with short captions and no artwork, nothing read or written.
//   bare_window [FACTOR]
// FACTOR: the layout factor in hundredths (100 unless given), the one the
// main window was laid out at, so that both have the same size.

#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

int factor = 100;

// Twips to pixels at the factor, a half rounded up, as the program does.
int Pixels(int twips) {
    const int scaled = twips * factor;
    const int unit = 1500;
    const int q = scaled / unit;
    const int r = scaled % unit;
    if (r >= 0) {
        return r * 2 >= unit ? q + 1 : q;
    }
    return -r * 2 > unit ? q - 1 : q;
}

// Places `w` at a rectangle given in twips; edges are converted, not sizes.
QWidget* Place(QWidget* w, int left, int top, int width, int height) {
    const int x0 = Pixels(left);
    const int y0 = Pixels(top);
    w->setGeometry(x0, y0, Pixels(left + width) - x0, Pixels(top + height) - y0);
    return w;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1) {
        factor = std::atoi(argv[1]);
        if (factor < 100) {
            factor = 100;
        }
    }
    QDialog window;
    window.setWindowTitle("Bare");
    // The main window's width in twips: the window of old, then the presets'
    // column.
    constexpr int presets = 7740;
    window.setFixedSize(Pixels(presets + 1095 + 60), Pixels(6795));

    // Banner: a container, a picture, a filler and two labels.
    QWidget* banner = Place(new QWidget(&window), 60, 60, 7575, 795);
    Place(new QLabel(banner), 300, -240, 3900, 1455);
    Place(new QWidget(banner), 7140, -60, 435, 855);
    Place(new QLabel("Title", banner), 1020, 60, 5955, 315);
    Place(new QLabel("Version", banner), 4020, 420, 2955, 195);

    // Left column.
    Place(new QLabel("Label", &window), 180, 1080, 555, 195);
    Place(new QComboBox(&window), 120, 1320, 2055, 315);
    Place(new QPushButton("Button", &window), 120, 1680, 1335, 315);
    Place(new QLabel("Label", &window), 180, 2220, 795, 195);
    Place(new QComboBox(&window), 120, 2460, 2055, 315);
    for (int i = 0; i < 3; ++i) {
        Place(new QPushButton("Button", &window), 360, 3120 + 780 * i, 1575, 675);
    }
    Place(new QPushButton("Button", &window), 360, 5700, 1575, 375);

    // The frame and its contents.
    QGroupBox* frame = new QGroupBox("Frame", &window);
    Place(frame, 2340, 1020, 5235, 5415);
    Place(new QLabel("Label", frame), 300, 360, 1035, 195);
    Place(new QListWidget(frame), 240, 600, 4395, 1425);
    Place(new QPushButton(frame), 4680, 600, 360, 360);
    Place(new QPushButton(frame), 4680, 960, 360, 360);
    for (int i = 0; i < 3; ++i) {
        Place(new QPushButton("Button", frame), 240 + 1560 * i, 2100, 1275, 315);
    }
    Place(new QLabel("Label", frame), 300, 2580, 2595, 195);
    Place(new QLineEdit(frame), 240, 2820, 4815, 315);
    Place(new QLabel("Label", frame), 300, 3240, 375, 195);
    auto* editable = new QComboBox(frame);
    editable->setEditable(true);
    Place(editable, 240, 3480, 1875, 315);
    Place(new QLabel("Label", frame), 300, 3960, 915, 195);
    Place(new QComboBox(frame), 240, 4200, 1875, 315);
    for (int i = 0; i < 4; ++i) {
        Place(new QCheckBox("Check", frame), 2580, 3420 + 300 * i, 1935, 255);
    }
    for (int i = 0; i < 3; ++i) {
        Place(new QPushButton("Button", frame), 240 + 1650 * i, 4860, 1455, 375);
    }

    // Bottom: a line and the hint label.
    auto* line = new QFrame(&window);
    line->setFrameShape(QFrame::HLine);
    Place(line, -60, 6360, 3435, 75);
    Place(new QLabel(&window), 60, 6540, 7575, 195);

    // The presets' column: a label, a list, three buttons.
    Place(new QLabel("Label", &window), presets + 60, 1080, 1035, 195);
    Place(new QComboBox(&window), presets, 1320, 1095, 315);
    Place(new QPushButton("Button", &window), presets, 1680, 1095, 315);
    Place(new QPushButton("Button", &window), presets, 2460, 1095, 315);
    Place(new QPushButton("Button", &window), presets, 3120, 1095, 375);

    // The pop-up menus: the file list's with two items, the presets' with
    // seven in three groups.
    QMenu files(&window);
    files.addAction("Item");
    files.addAction("Item");
    QMenu presetsMenu(&window);
    for (int i = 0; i < 4; ++i) {
        presetsMenu.addAction("Item");
    }
    presetsMenu.addSeparator();
    presetsMenu.addAction("Item");
    presetsMenu.addAction("Item");
    presetsMenu.addSeparator();
    presetsMenu.addAction("Item");

    window.show();
    return QApplication::exec();
}
