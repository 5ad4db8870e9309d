// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SharedFont.h"

#include "ui/CaptionFit.h"
#include "ui/Forms.h"
#include "ui/frmCommandLine.h"
#include "ui/frmCredits.h"
#include "ui/frmDemoSave.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/frmSetup.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPalette>
#include <QSet>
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

bool Fits(const FixedCaption& caption, const QFont& windowFont) {
    return CaptionWidth(*caption.control, CaptionFont(*caption.control, windowFont),
                        caption.text) <= caption.room;
}

// Below this share of its room a caption stays inside it when the size
// changes a little, whatever the rounding of the glyphs.
constexpr double kSafeShare = 0.75;
// No Latin letter, digit or sign of a sans-serif UI font, bold or not, is
// wider than this many ems.
constexpr double kWidestGlyph = 1.5;

// Measures captions only as exactly as their rooms need. Choosing a font
// means measuring each caption at a few sizes; every new size and weight
// costs the font system a new font, every text a shaping. A caption far
// inside its room needs neither: an upper bound from its length does, or
// the sum of its characters' widths. Only the tight ones are shaped.
class Measurer {
public:
    explicit Measurer(const QFont& base)
        : pixelsPerPoint_(base.pointSizeF() > 0 ? QFontInfo(base).pixelSize() / base.pointSizeF()
                                                : 0.0) {}

    // The caption's width in `windowFont`, or an estimate of it that is at
    // most kSafeShare of its room (at most its room when `bounded`, which
    // takes only a true upper bound).
    int Width(const FixedCaption& caption, const QFont& windowFont, bool bounded = false) {
        const QFont font = CaptionFont(*caption.control, windowFont);
        const double safe = kSafeShare * caption.room;
        const bool latin = std::all_of(caption.text.begin(), caption.text.end(),
                                       [](QChar c) { return c.unicode() < 0x250; });
        const bool title = qobject_cast<const QGroupBox*>(caption.control) != nullptr;
        if (latin && pixelsPerPoint_ > 0) {
            const double bound = (caption.text.size() + (title ? 1 : 0)) * kWidestGlyph *
                                 font.pointSizeF() * pixelsPerPoint_;
            if (bound <= (bounded ? double(caption.room) : safe)) {
                return int(std::ceil(bound));
            }
        }
        if (latin && !title && !bounded) {
            const int sum = CharacterSum(caption.text, font);
            if (sum <= safe) {
                return sum;
            }
        }
        return CaptionWidth(*caption.control, font, caption.text);
    }

private:
    // Without kerning, which only ever narrows Latin text by a pixel or two.
    int CharacterSum(const QString& text, const QFont& font) {
        auto known = std::find_if(fonts_.begin(), fonts_.end(),
                                  [&](const Widths& w) { return w.font == font; });
        if (known == fonts_.end()) {
            fonts_.push_back({font, QFontMetrics(font), {}});
            known = std::prev(fonts_.end());
        }
        int sum = 0;
        for (const QChar c : text) {
            auto found = known->chars.constFind(c.unicode());
            if (found == known->chars.constEnd()) {
                found = known->chars.insert(c.unicode(), known->metrics.horizontalAdvance(c));
            }
            sum += *found;
        }
        return sum;
    }

    struct Widths {
        QFont font;
        QFontMetrics metrics;
        QHash<char16_t, int> chars;
    };
    double pixelsPerPoint_;
    std::vector<Widths> fonts_;
};

// A caption with the share of its room that it takes in the condensed cut
// at the size it was measured at (exactly, or by an estimate when safe).
struct Share {
    const FixedCaption* caption;
    double share;
};

// Whether every caption fits in the condensed cut at `font`'s size, from
// the tightest caption on: a caption that took a safe share at the size its
// share was measured at is not measured again.
bool TightOnesFit(const std::vector<Share>& shares, const QFont& font, qreal measuredAt) {
    const double scale = font.pointSizeF() / measuredAt;
    for (const Share& s : shares) {
        if (s.share * scale <= kSafeShare) {
            return true; // the rest are roomier still
        }
        if (!Fits(*s.caption, font)) {
            return false;
        }
    }
    return true;
}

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
        for (const QString& text : texts) {
            captions.push_back({control, text, room});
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
    return std::all_of(captions.begin(), captions.end(),
                       [&](const FixedCaption& caption) { return Fits(caption, windowFont); });
}

QFont ChooseSharedFont(const QFont& base, const std::vector<FixedCaption>& captions) {
    // Each text once for each room and look, the most crowded first by a
    // guess that costs no measuring: a font that does not fit shows it at
    // one of the first.
    std::vector<const FixedCaption*> distinct;
    QSet<QString> seen;
    for (const FixedCaption& caption : captions) {
        const QString key = caption.text + QChar(0) + QString::number(caption.room) + QChar(0) +
                            CaptionFont(*caption.control, base).key() +
                            (qobject_cast<const QGroupBox*>(caption.control) ? u'g' : u'-');
        if (!seen.contains(key)) {
            seen.insert(key);
            distinct.push_back(&caption);
        }
    }
    const auto crowding = [](const FixedCaption* c) {
        return double(c->text.size()) / std::max(c->room, 1);
    };
    std::stable_sort(
        distinct.begin(), distinct.end(),
        [&](const FixedCaption* a, const FixedCaption* b) { return crowding(a) > crowding(b); });

    Measurer measure(base);
    double missShare = 0.0; // of the first caption the platform's font does not fit
    for (const FixedCaption* caption : distinct) {
        const int width = measure.Width(*caption, base, true);
        if (width > caption->room) {
            missShare = double(width) / std::max(caption->room, 1);
            break;
        }
    }
    if (missShare == 0.0) {
        return base;
    }
    QFont condensed = base;
    condensed.setStretch(QFont::SemiCondensed);
    const qreal top = base.pointSizeF();
    if (top <= 0) {
        return condensed; // a pixel-sized font: condensing is all we do
    }

    // The condensed cut is the narrower one, so the largest size at which
    // anything fits is its own. Widths shrink nearly in proportion to the
    // size, and a condensed cut is about a tenth narrower: that gives a
    // first size to try. Every caption is measured there, which points at
    // the size to try next; each size tried then measures only its tight
    // captions again.
    const auto sizeFor = [&](qreal at, double share, bool nearest) {
        const double steps = at / share / kPointStep;
        return std::clamp((nearest ? std::round(steps) : std::floor(steps)) * kPointStep,
                          kMinPointSize, top);
    };
    const qreal guess = sizeFor(top, missShare / 1.1, true);
    std::vector<Share> shares;
    shares.reserve(distinct.size());
    for (const FixedCaption* caption : distinct) {
        const int width = measure.Width(*caption, WithSize(condensed, guess));
        shares.push_back({caption, double(width) / std::max(caption->room, 1)});
    }
    std::sort(shares.begin(), shares.end(),
              [](const Share& a, const Share& b) { return a.share > b.share; });
    const double widest = shares.empty() ? 0.0 : shares.front().share;

    qreal size = widest > 1.0 ? sizeFor(guess, widest, false) : guess;
    bool fits = widest <= 1.0 || TightOnesFit(shares, WithSize(condensed, size), guess);
    if (fits) {
        while (size + kPointStep <= top &&
               TightOnesFit(shares, WithSize(condensed, size + kPointStep), guess)) {
            size += kPointStep;
        }
    }
    while (!fits && size - kPointStep >= kMinPointSize) {
        size -= kPointStep;
        fits = TightOnesFit(shares, WithSize(condensed, size), guess);
    }

    // At that size the normal cut may fit as well, unless the caption that
    // missed first would still be far too wide.
    const QFont normal = WithSize(base, size);
    const bool normalFits = missShare * size / top <= 1.1 &&
                            std::all_of(shares.begin(), shares.end(),
                                        [&](const Share& s) { return Fits(*s.caption, normal); });
    return normalFits ? normal : WithSize(condensed, size);
}

QFont ApplySharedFont(const Forms& forms) {
    std::vector<QWidget*> windows;
    for (QWidget* window :
         std::initializer_list<QWidget*>{forms.Main, forms.Setup, forms.EngineSettings,
                                         forms.DemoSave, forms.Credits, forms.CommandLine}) {
        if (window != nullptr) {
            windows.push_back(window);
        }
    }
    std::vector<FixedCaption> captions;
    for (const QWidget* window : windows) {
        const std::vector<FixedCaption> own = FixedCaptions(*window);
        captions.insert(captions.end(), own.begin(), own.end());
    }
    const QFont chosen = ChooseSharedFont(QApplication::font(), captions);
    for (QWidget* window : windows) {
        if (window->font() != chosen) {
            window->setFont(chosen);
        }
    }
    return chosen;
}

} // namespace kb
