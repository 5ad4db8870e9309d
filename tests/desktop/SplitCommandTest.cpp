// SPDX-License-Identifier: GPL-3.0-or-later
// SplitArguments splits exactly as QProcess::splitCommand does.

#include "SplitArgumentsCases.h"
#include "launch/RunProgram.h"

#include <gtest/gtest.h>
#include <random>

#include <QProcess>

namespace kb::test {
namespace {

// Compares SplitArguments with Qt's own splitting, which serves as the reference, on the shared
// table of cases and on 5000 generated texts.
std::vector<std::string> SplitByQt(const std::string& text) {
    std::vector<std::string> pieces;
    for (const QString& piece : QProcess::splitCommand(QString::fromUtf8(text.c_str()))) {
        pieces.push_back(piece.toStdString());
    }
    return pieces;
}

TEST(SplitArguments, AgreesWithQtOnTheTableAndOnRandomTexts) {
    std::vector<std::string> texts;
    for (const SplitCase& c : SplitArgumentsCases()) {
        texts.push_back(c.text);
    }
    // Quotes and white space in every order and number.
    std::mt19937 random(20240601);
    const char alphabet[] = {'a', ' ', '\t', '"'};
    // The generator's fixed seed repeats the same texts in each run, so a failure can be
    // reproduced.
    for (int i = 0; i < 5000; ++i) {
        // Lengths run from 0 to 12, the empty text included.
        std::string text(random() % 13, ' ');
        for (char& c : text) {
            c = alphabet[random() % 4];
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // The brackets make leading and trailing white space visible in a failure.
        EXPECT_EQ(SplitArguments(text), SplitByQt(text)) << "[" << text << "]";
    }
}

} // namespace
} // namespace kb::test
