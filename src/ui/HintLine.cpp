// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HintLine.h"

#include "ui/CaptionFit.h"
#include "ui/SharedFont.h"

#include <array>
#include <vector>

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>

namespace kb {

namespace {

// Turns mouse moves over the window's controls into the text of one label. The constructor gives
// the widgets a role and puts an event filter on those it tracks. Each move is then resolved to
// the widget under the pointer, and from there upwards to the nearest one with a role, which
// clears the line, leaves it or sets a new text. The fixed texts are found by object name in one
// table; the text for the Settings button is put together from the engine box at that moment.
struct FixedHint {
    const char* control;
    const char* text;
};

// The hint line's texts. "Settings..." is not here: its text names the
// selected engine and is built on every move.
constexpr std::array kHints{
    FixedHint{"cmdLaunch", "Launch the engine with the selected game."},
    FixedHint{"cmdSetup", "Setup your game WADs, engines and preferences."},
    FixedHint{"cmdAbout", "About Kestrelbay."},
    FixedHint{"cmdExit", "Exit Kestrelbay."},
    FixedHint{"lstFiles",
              "The list of additional files that will be used for this Quick Start session."},
    FixedHint{"cmdAdd", "Add a file to the file list."},
    FixedHint{"cmdRemove", "Remove the selected file(s) from the file list."},
    FixedHint{"cmdClear", "Clear the entire file list."},
    FixedHint{"cmdGetMapLump", "Use the lowest available map in the selected WAD file."},
    FixedHint{"cmdShowTextFile", "Display the accompanying text file of the selected WAD."},
    FixedHint{"txtParameters", "The additional command line parameters that will be used for "
                               "this Quick Start session."},
    FixedHint{"chkNoMonsters", "Quick Start without any monsters at all."},
    FixedHint{"chkFastMonsters", "Quick Start with fast monster behaviour."},
    FixedHint{"chkRespawnMonsters",
              "Quick Start with monsters that will respawn after they have died."},
    FixedHint{"chkDeathmatch", "Quick Start in deathmatch mode."},
    FixedHint{"cmdDemo", "Quick Start the game and record a demo of it."},
    FixedHint{"cmdPlayBack", "Play back a demo with the current Quick Start settings."},
    FixedHint{"cmdRun",
              "Quick Start the game with the selected files, parameters, map and skill level."},
    FixedHint{"cmbPresets", "Choose a preset: a game of its own, with its own saves."},
    FixedHint{"cmdPresets", "Make, rename, copy, delete or move presets."},
    FixedHint{"cmdSaves", "See, load and delete the chosen preset's saves."},
    FixedHint{"cmdContinue", "Continue the chosen preset's newest save."},
};

} // namespace

HintLine::HintLine(QWidget& window, QLabel& line, QWidget& frame,
                   std::span<const ControlPlace> places, QPushButton& settings, QComboBox& engines)
    : QObject(&window), window_(window), line_(line), settings_(settings), engines_(engines) {
    // The roles go in from the weakest to the strongest, as a later insert replaces an earlier
    // one. A control that is both in the table and in kHints is entered as Keeps here and becomes
    // Shows below; entered the other way round, it would lose its hint.
    for (const ControlPlace& place : places) {
        if (auto* control = window.findChild<QWidget*>(QString::fromLatin1(place.name))) {
            hintRoles_.insert(control, HintRole::Keeps);
        }
    }
    hintRoles_.insert(&window, HintRole::Clears);
    hintRoles_.insert(&frame, HintRole::Clears);

    std::vector<QWidget*> tracked{&window, &frame, &settings};
    for (const FixedHint& hint : kHints) {
        // A control is looked up by its objectName, so the window's controls must exist and be
        // named before the HintLine is made.
        tracked.push_back(window.findChild<QWidget*>(QString::fromLatin1(hint.control)));
    }
    for (QWidget* widget : tracked) {
        Q_ASSERT(widget != nullptr);
        const bool control = widget != &window && widget != &frame;
        if (control) {
            hintRoles_.insert(widget, HintRole::Shows);
        }
        // Inner parts too (the list's viewport and scroll bars): the pointer
        // is over them, not over the control itself.
        QList<QWidget*> parts{widget};
        // The window and the frame are tracked without their children, which would otherwise
        // include every control. Parts a control gains after this point are not tracked.
        if (control) {
            parts += widget->findChildren<QWidget*>();
        }
        for (QWidget* part : parts) {
            // Without tracking, Qt sends moves only while a mouse button is held down.
            part->setMouseTracking(true);
            part->installEventFilter(this);
        }
    }

    // The line is empty now but shows each fixed hint in turn.
    QStringList hints;
    for (const FixedHint& hint : kHints) {
        hints << QString::fromLatin1(hint.text);
    }
    SetFixedTexts(line_, hints);
}

bool HintLine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The position is relative to the watched widget, which is what childAt expects.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Moves over a disabled button reach its parent: find what lies there.
        QWidget* under = widget->childAt(at);
        HintAt(under != nullptr ? under : widget);
    }
    // The move is only observed: it goes on to the widget, which still does its own hovering and
    // dragging.
    return QObject::eventFilter(watched, event);
}

void HintLine::HintAt(QWidget* widget) {
    // The nearest widget with a role decides. Over the file list the pointer is on its viewport,
    // which has no role, so the walk goes up to lstFiles and shows its hint. A label without a
    // role inside the frame leads to the frame, which clears the line.
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const auto found = hintRoles_.constFind(w);
        if (found == hintRoles_.constEnd()) {
            continue;
        }
        switch (*found) {
        case HintRole::Clears:
            ShowTip(QString());
            break;
        case HintRole::Shows:
            ShowTip(HintOf(w));
            break;
        case HintRole::Keeps:
            break;
        }
        return;
    }
}

QString HintLine::HintOf(const QWidget* control) const {
    // Told apart by address, not by name. With an engine called Alpha selected, the text is
    // "Adjust Alpha's options."
    if (control == &settings_) {
        return QStringLiteral("Adjust ") + engines_.currentText() + QStringLiteral("'s options.");
    }
    return FixedHintOf(control->objectName());
}

QString FixedHintOf(const QString& ControlName) {
    for (const FixedHint& hint : kHints) {
        if (ControlName == QLatin1String(hint.control)) {
            return QString::fromLatin1(hint.text);
        }
    }
    return QString();
}

void HintLine::ShowTip(const QString& Text) {
    // Moves within one control come in quick succession with the same text; they end here, before
    // the font is measured again.
    if (line_.text() == Text) {
        return;
    }
    line_.setText(Text);
    // The fixed hints fit in the window's font. An engine name may make the
    // Settings hint longer: the line then narrows for it, since a hint is
    // there to be read whole.
    const QFont fitting = FittingFont(window_.font(), Text, CaptionRoom(line_));
    // Fitting starts from the window's font, not the line's, so a narrowing made for one hint does
    // not carry over to the next. When the window's font is enough, a font set earlier is taken
    // off rather than replaced by a copy: an empty QFont clears WA_SetFont, and the line inherits
    // the window's font again, later changes included.
    if (fitting == window_.font()) {
        if (line_.testAttribute(Qt::WA_SetFont)) {
            line_.setFont(QFont()); // the window's own again
        }
    } else if (fitting != line_.font()) {
        line_.setFont(fitting);
    }
}

} // namespace kb
