// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SharedFont.h"

#include "ui/CaptionFit.h"
#include "ui/FixedDialog.h"
#include "ui/Forms.h"
#include "ui/Twips.h"
#include "ui/frmCommandLine.h"
#include "ui/frmCredits.h"
#include "ui/frmDemoSave.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/frmMultiplayer.h"
#include "ui/frmSetup.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QVariant>

namespace kb {

namespace {

constexpr const char* kDynamicProperty = "kbDynamicText";
constexpr const char* kFixedTextsProperty = "kbFixedTexts";

QStringList OwnCaptions(const QWidget& control) {
    QStringList texts;
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->pixmap().isNull()) {
            texts << label->text();
        }
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        texts << button->text();
    } else if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
        texts << box->title();
    } else if (const auto* list = qobject_cast<const QComboBox*>(&control)) {
        // Only a list's entries are fixed; what is typed into a box is not.
        if (!list->isEditable()) {
            for (int i = 0; i < list->count(); ++i) {
                texts << list->itemText(i);
            }
        }
    }
    texts += control.property(kFixedTextsProperty).toStringList();
    texts.removeAll(QString());
    return texts;
}

QFont WithSize(QFont font, qreal pointSize) {
    font.setPointSizeF(pointSize);
    return font;
}

// What a caption needs of its room at one font.
struct Need {
    int width;
    int height;
};

Need NeedOf(const FixedCaption& caption, const QFont& windowFont) {
    const QFont font = CaptionFont(*caption.control, windowFont);
    return {CaptionWidth(*caption.control, font, caption.text), QFontMetrics(font).height()};
}

bool Fits(const FixedCaption& caption, const Need& need) {
    return need.width <= caption.room &&
           (caption.roomHeight < 0 || need.height <= caption.roomHeight);
}

// The factor, in steps, at which every caption would fit if its room grew in
// proportion to the factor from `captions`, the rooms at the unit factor.
int GuessedFactor(const std::vector<FixedCaption>& captions, const std::vector<Need>& needs) {
    double most = 1.0;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const auto grow = [&most](int need, int room) {
            if (need > room) {
                most = room > 0 ? std::max(most, static_cast<double>(need) / room) : 1e6;
            }
        };
        grow(needs[i].width, captions[i].room);
        if (captions[i].roomHeight >= 0) {
            grow(needs[i].height, captions[i].roomHeight);
        }
    }
    const double factor = std::min(most, 1e4) * kUnitFactor;
    return static_cast<int>(factor + kFactorStep - 1) / kFactorStep * kFactorStep;
}

// Room left around a window for the frame the window manager gives it, which
// is not known before the window is first shown: borders and a title bar.
constexpr QSize kFrameRoom(16, 48);

} // namespace

void MarkDynamicText(QWidget& control) {
    control.setProperty(kDynamicProperty, true);
}

bool HasDynamicText(const QWidget& control) {
    return control.property(kDynamicProperty).toBool();
}

void SetFixedTexts(QWidget& control, const QStringList& texts) {
    control.setProperty(kFixedTextsProperty, texts);
}

void MakeHeading(QWidget& control) {
    // Only the weight is the control's own; the rest follows its window.
    QFont bold;
    bold.setBold(true);
    control.setFont(bold);
}

void MakeLink(QLabel& label) {
    QFont underlined;
    underlined.setUnderline(true);
    label.setFont(underlined);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 192));
    label.setPalette(palette);
    label.setCursor(Qt::PointingHandCursor);
}

std::vector<FixedCaption> FixedCaptions(const QWidget& window) {
    std::vector<FixedCaption> captions;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        // Qt's own inner parts carry names of their own; a dialog parented to
        // this window is a window of its own.
        if (control->window() != &window || HasDynamicText(*control) ||
            control->objectName().startsWith(QLatin1String("qt_"))) {
            continue;
        }
        const QStringList texts = OwnCaptions(*control);
        if (texts.isEmpty()) {
            continue;
        }
        const int room = CaptionRoom(*control);
        if (room < 0) {
            continue;
        }
        const int roomHeight = CaptionRoomHeight(*control);
        for (const QString& text : texts) {
            captions.push_back({control, text, room, roomHeight});
        }
    }
    return captions;
}

QFont CaptionFont(const QWidget& control, const QFont& windowFont) {
    // What the control sets itself differs from what it inherits.
    const QFont own = control.font();
    const QFont inherited = control.window()->font();
    QFont font = windowFont;
    if (own.weight() != inherited.weight()) {
        font.setWeight(own.weight());
    }
    if (own.pointSizeF() > 0 && own.pointSizeF() != inherited.pointSizeF()) {
        font.setPointSizeF(own.pointSizeF());
    }
    if (own.italic() != inherited.italic()) {
        font.setItalic(own.italic());
    }
    if (own.underline() != inherited.underline()) {
        font.setUnderline(own.underline());
    }
    return font;
}

bool CaptionsFit(const std::vector<FixedCaption>& captions, const QFont& windowFont) {
    return std::all_of(captions.begin(), captions.end(), [&](const FixedCaption& caption) {
        return Fits(caption, NeedOf(caption, windowFont));
    });
}

SharedLayout ChooseSharedLayout(const QFont& desktop, int mostFactor,
                                const CaptionsAt& captionsAt) {
    mostFactor = std::max(kUnitFactor, mostFactor / kFactorStep * kFactorStep);
    // The font stays, so each caption is measured once; only the rooms grow,
    // and they never shrink as the factor grows.
    std::vector<FixedCaption> captions = captionsAt(kUnitFactor);
    std::vector<Need> needs;
    needs.reserve(captions.size());
    for (const FixedCaption& caption : captions) {
        needs.push_back(NeedOf(caption, desktop));
    }
    const auto fitsAt = [&](int factor) {
        if (factor != kUnitFactor) {
            captions = captionsAt(factor);
            Q_ASSERT(captions.size() == needs.size());
        }
        for (std::size_t i = 0; i < captions.size(); ++i) {
            if (!Fits(captions[i], needs[i])) {
                return false;
            }
        }
        return true;
    };
    if (fitsAt(kUnitFactor)) {
        return {kUnitFactor, desktop};
    }
    if (mostFactor > kUnitFactor) {
        // Every factor tried costs a layout of every window. Rooms grow about
        // in proportion to the factor, so the search starts where the
        // tightest caption would just fit and walks a few steps from there;
        // what is left is halved (`low` does not fit, `high` does). The
        // answer is the same: the smallest factor that fits.
        constexpr int kWalk = 4;
        const int guess =
            std::clamp(GuessedFactor(captions, needs), kUnitFactor + kFactorStep, mostFactor);
        int low = kUnitFactor;
        int high = 0; // none known to fit yet
        if (fitsAt(guess)) {
            high = guess;
            for (int i = 0; i < kWalk && high - kFactorStep > low; ++i) {
                if (!fitsAt(high - kFactorStep)) {
                    low = high - kFactorStep;
                    break;
                }
                high -= kFactorStep;
            }
        } else {
            low = guess;
            for (int i = 0; i < kWalk && low + kFactorStep <= mostFactor; ++i) {
                if (fitsAt(low + kFactorStep)) {
                    high = low + kFactorStep;
                    break;
                }
                low += kFactorStep;
            }
            if (high == 0 && low < mostFactor && fitsAt(mostFactor)) {
                high = mostFactor;
            }
        }
        if (high != 0) {
            while (high - low > kFactorStep) {
                const int middle = low + (high - low) / 2 / kFactorStep * kFactorStep;
                (fitsAt(middle) ? high : low) = middle;
            }
            return {high, desktop};
        }
    }

    // The screen holds no larger layout: a smaller font at the largest one.
    captions = captionsAt(mostFactor);
    QFont font = desktop;
    if (font.pointSizeF() <= 0) {
        font.setPointSizeF(QFontInfo(desktop).pointSizeF());
    }
    for (qreal size = std::floor(font.pointSizeF() / kPointStep) * kPointStep; size > kMinPointSize;
         size -= kPointStep) {
        if (CaptionsFit(captions, WithSize(font, size))) {
            return {mostFactor, WithSize(font, size)};
        }
    }
    return {mostFactor, WithSize(font, kMinPointSize)};
}

int MostFactor(const std::vector<QSize>& sizesAtUnit, QSize available) {
    const QSize room = available - kFrameRoom;
    int most = std::numeric_limits<int>::max();
    for (const QSize& size : sizesAtUnit) {
        if (size.width() > 0 && size.height() > 0) {
            most = std::min({most, room.width() * kUnitFactor / size.width(),
                             room.height() * kUnitFactor / size.height()});
        }
    }
    if (most == std::numeric_limits<int>::max()) {
        return kUnitFactor;
    }
    return std::max(kUnitFactor, most / kFactorStep * kFactorStep);
}

SharedLayout ApplySharedLayout(const Forms& forms) {
    std::vector<QWidget*> windows;
    std::vector<FixedDialog*> dialogs;
    if (forms.Main != nullptr) {
        windows.push_back(forms.Main);
    }
    for (FixedDialog* dialog :
         std::initializer_list<FixedDialog*>{forms.Setup, forms.EngineSettings, forms.DemoSave,
                                             forms.Credits, forms.CommandLine, forms.Multiplayer}) {
        if (dialog != nullptr) {
            windows.push_back(dialog);
            dialogs.push_back(dialog);
        }
    }
    const auto layOut = [&](int factor) {
        if (forms.Main != nullptr) {
            forms.Main->SetLayoutFactor(factor);
        }
        for (FixedDialog* dialog : dialogs) {
            dialog->SetLayoutFactor(factor);
        }
    };
    const auto captionsAt = [&](int factor) {
        layOut(factor);
        std::vector<FixedCaption> captions;
        for (const QWidget* window : windows) {
            const std::vector<FixedCaption> own = FixedCaptions(*window);
            captions.insert(captions.end(), own.begin(), own.end());
        }
        return captions;
    };

    layOut(kUnitFactor);
    std::vector<QSize> sizes;
    for (const QWidget* window : windows) {
        sizes.push_back(window->size());
    }
    const QScreen* screen =
        forms.Main != nullptr ? forms.Main->screen() : QGuiApplication::primaryScreen();
    const int most = screen != nullptr ? MostFactor(sizes, screen->availableGeometry().size())
                                       : std::numeric_limits<int>::max();

    const SharedLayout chosen = ChooseSharedLayout(QApplication::font(), most, captionsAt);
    layOut(chosen.factor);
    for (QWidget* window : windows) {
        if (window->font() != chosen.font) {
            window->setFont(chosen.font);
        }
    }
    return chosen;
}

} // namespace kb
