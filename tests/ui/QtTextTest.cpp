// SPDX-License-Identifier: GPL-3.0-or-later
// Texts cross into Qt and back without losing a byte, valid UTF-8 or not.

#include "ui/QtText.h"

#include <gtest/gtest.h>
#include <string>

#include <QLineEdit>

namespace kb {
namespace {

struct Case {
    const char* what;
    std::string bytes;
};

const Case kCases[] = {
    {"plain ASCII", "-width 640"},
    {"UTF-8 of two, three and four bytes", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
    {"a Latin-1 letter", "Caf\xe9"},
    {"a byte that is no text anywhere", "file\xff.wad"},
    {"a stray continuation byte", "a\x80z"},
    {"an overlong slash", "a\xc0\xaf"},
    {"an encoded surrogate", "\xed\xa0\x80\xed\xb2\x80"},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80"},
    {"a sequence cut short", "x\xe2\x82"},
    {"a sequence cut short before valid text", "\xf0\x9f\x98"
                                               "abc"},
    {"a NUL inside", std::string("a\0b", 3)},
};

TEST(QtText, EveryByteComesBackUnchanged) {
    for (const Case& c : kCases) {
        EXPECT_EQ(FromQt(ToQt(c.bytes)), c.bytes) << c.what;
    }
}

TEST(QtText, ValidUtf8IsShownAsItsCharacters) {
    EXPECT_EQ(ToQt(std::string("Caf\xc3\xa9 \xf0\x9f\x98\x80")),
              QString::fromUtf8("Caf\xc3\xa9 \xf0\x9f\x98\x80"));
    EXPECT_EQ(FromQt(QString::fromUtf8("\xe2\x82\xac")), "\xe2\x82\xac");
    // An odd byte stands alone: the letters around it are untouched.
    const QString shown = ToQt(std::string("Caf\xe9!"));
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown.left(3), QStringLiteral("Caf"));
    EXPECT_EQ(shown.at(4), QLatin1Char('!'));
}

TEST(QtText, AnOddByteSurvivesATextBoxThatKeepsIt) {
    QLineEdit box;
    for (const Case& c : kCases) {
        box.setText(ToQt(c.bytes));
        if (c.bytes.find('\0') == std::string::npos) { // a text box drops NULs itself
            EXPECT_EQ(FromQt(box.text()), c.bytes) << c.what;
        }
    }
    // Typing after the odd byte keeps it too.
    box.setText(ToQt(std::string("Caf\xe9")));
    box.end(false);
    box.insert(QStringLiteral(" au lait"));
    EXPECT_EQ(FromQt(box.text()), "Caf\xe9 au lait");
}

} // namespace
} // namespace kb
