// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a plain Qt window holding as many widgets of
// the same kinds as the main window, with short captions and no artwork,
// nothing read or written.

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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog window;
    window.setWindowTitle("Bare");
    window.setFixedSize(513, 453);

    auto place = [](QWidget* w, int x, int y, int width, int height) {
        w->setGeometry(x, y, width, height);
        return w;
    };
    // Banner: a container, a picture, a filler and two labels.
    QWidget* banner = place(new QWidget(&window), 4, 4, 505, 53);
    place(new QLabel(banner), 20, -16, 260, 97);
    place(new QWidget(banner), 476, -4, 29, 57);
    place(new QLabel("Title", banner), 68, 4, 397, 21);
    place(new QLabel("Version", banner), 268, 28, 197, 13);

    // Left column.
    place(new QLabel("Label", &window), 12, 72, 37, 13);
    place(new QComboBox(&window), 8, 88, 137, 21);
    place(new QPushButton("Button", &window), 8, 112, 89, 21);
    place(new QLabel("Label", &window), 12, 148, 53, 13);
    place(new QComboBox(&window), 8, 164, 137, 21);
    for (int i = 0; i < 3; ++i) {
        place(new QPushButton("Button", &window), 24, 208 + 52 * i, 105, 45);
    }
    place(new QPushButton("Button", &window), 24, 380, 105, 25);

    // The frame and its contents.
    QGroupBox* frame = new QGroupBox("Frame", &window);
    place(frame, 156, 68, 349, 361);
    place(new QLabel("Label", frame), 20, 24, 69, 13);
    place(new QListWidget(frame), 16, 40, 293, 95);
    place(new QPushButton(frame), 312, 40, 24, 24);
    place(new QPushButton(frame), 312, 64, 24, 24);
    for (int i = 0; i < 3; ++i) {
        place(new QPushButton("Button", frame), 16 + 104 * i, 140, 85, 21);
    }
    place(new QLabel("Label", frame), 20, 172, 173, 13);
    place(new QLineEdit(frame), 16, 188, 321, 21);
    place(new QLabel("Label", frame), 20, 216, 25, 13);
    auto* editable = new QComboBox(frame);
    editable->setEditable(true);
    place(editable, 16, 232, 125, 21);
    place(new QLabel("Label", frame), 20, 264, 61, 13);
    place(new QComboBox(frame), 16, 280, 125, 21);
    for (int i = 0; i < 4; ++i) {
        place(new QCheckBox("Check", frame), 172, 228 + 20 * i, 129, 17);
    }
    for (int i = 0; i < 3; ++i) {
        place(new QPushButton("Button", frame), 16 + 112 * i, 324, 97, 25);
    }

    // Bottom: a line and the hint label; and a pop-up menu with two items.
    auto* line = new QFrame(&window);
    line->setFrameShape(QFrame::HLine);
    place(line, -4, 424, 229, 5);
    place(new QLabel(&window), 4, 436, 505, 13);
    QMenu menu(&window);
    menu.addAction("Item");
    menu.addAction("Item");

    window.show();
    return QApplication::exec();
}
