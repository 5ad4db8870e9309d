// SPDX-License-Identifier: GPL-3.0-or-later
// Paths cleaned on their text: what "." and ".." become at the root, in a
// relative path and beside odd names, and what a relative argument becomes.

#include "text/NormalPath.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

TEST(NormalPath, DotsAndSlashesGoOnTheTextAlone) {
    struct Case {
        const char* path;
        const char* normal;
    };
    const Case cases[] = {
        {"/T/cwd/../mods/a.wad", "/T/mods/a.wad"},
        {"/T/./mods//a.wad", "/T/mods/a.wad"},
        {"/T/mods/", "/T/mods"},
        {"/..", "/"},
        {"/../../T/a.wad", "/T/a.wad"},
        {"/T/..", "/"},
        {"/", "/"},
        {"//", "/"},
        // Names that only look like dots stay.
        {"/T/.../..a/a..", "/T/.../..a/a.."},
        {"/T/:/x\\/..", "/T/:"},
        {"a/../../b", "../b"},
        {"../../a", "../../a"},
        {"a/..", "."},
        {"./a", "a"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LexicallyNormal(c.path), c.normal) << c.path;
    }
}

TEST(NormalPath, OnlyARelativePathIsMadeAbsoluteAndNormalized) {
    EXPECT_EQ(AbsolutePath("../mods/a.wad", "/T/cwd"), "/T/mods/a.wad");
    EXPECT_EQ(AbsolutePath("./a.wad", "/"), "/a.wad");
    EXPECT_EQ(AbsolutePath("a.wad", "/T/cwd/"), "/T/cwd/a.wad");
    // What the user wrote out whole is taken as written.
    EXPECT_EQ(AbsolutePath("/T/cwd/../a.wad", "/elsewhere"), "/T/cwd/../a.wad");
    EXPECT_EQ(AbsolutePath("", "/T"), "");
}

} // namespace
} // namespace kb
