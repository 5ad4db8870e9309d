// SPDX-License-Identifier: GPL-3.0-or-later
// The path halves at their edges: a bare name, a file in the root, a folder
// that ends in "/", the empty path.

#include "text/PathText.h"

#include <gtest/gtest.h>
#include <string>

namespace kb {
namespace {

// Two tables drive the helpers: the first cuts a path at its last slash, the second joins a name
// to a folder as given and without its trailing slashes. The checks are EXPECTs that print the
// row's path, so one wrong row is named and the others still run.
TEST(PathText, FolderHelpersAtTheEdges) {
    struct Case {
        const char* path;
        // Empty for a bare name and for a file in the root alike; orDot tells them apart with "."
        // and "/".
        const char* beforeLastSlash;
        const char* throughLastSlash;
        const char* orDot;
        const char* name;
    };
    const Case cases[] = {
        {"/games/doom.wad", "/games", "/games/", "/games", "doom.wad"},
        {"doom.wad", "", "", ".", "doom.wad"},
        {"/doom.wad", "", "/", "/", "doom.wad"},
        {"games/", "games", "games/", "games", ""},
        {"a//b", "a/", "a//", "a/", "b"},
        {"", "", "", ".", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderBeforeLastSlash(c.path), c.beforeLastSlash) << c.path;
        EXPECT_EQ(FolderThroughLastSlash(c.path), c.throughLastSlash) << c.path;
        EXPECT_EQ(FolderOrDot(c.path), c.orDot) << c.path;
        EXPECT_EQ(NamePart(c.path), c.name) << c.path;
        // Both halves give the path back.
        EXPECT_EQ(std::string(FolderThroughLastSlash(c.path)) + std::string(NamePart(c.path)),
                  c.path);
    }
}

TEST(PathText, JoiningAndTrailingSlashes) {
    struct Case {
        const char* folder;
        // A slash is put in only where the folder does not end in one: "/games//" keeps both of
        // its own, and "" gives "/x".
        const char* joined;        // JoinPath(folder, "x")
        // Every trailing slash goes, but a path of slashes alone keeps one: "//" becomes "/".
        const char* withoutSlash;  // WithoutTrailingSlash(folder)
        const char* joinedWithout; // JoinPath(WithoutTrailingSlash(folder), "x")
    };
    const Case cases[] = {
        {"/games", "/games/x", "/games", "/games/x"},
        {"/games/", "/games/x", "/games", "/games/x"},
        {"/games//", "/games//x", "/games", "/games/x"},
        {"/", "/x", "/", "/x"},
        {"//", "//x", "/", "/x"},
        {"", "/x", "", "/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinPath(c.folder, "x"), c.joined) << c.folder;
        EXPECT_EQ(WithoutTrailingSlash(c.folder), c.withoutSlash) << c.folder;
        EXPECT_EQ(JoinPath(WithoutTrailingSlash(c.folder), "x"), c.joinedWithout) << c.folder;
    }
}

} // namespace
} // namespace kb
