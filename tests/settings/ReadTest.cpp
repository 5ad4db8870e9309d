// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the settings text: the rules that files in the wild rely on, and
// what malformed text turns into.

#include "TreeDump.h"
#include "settings/clsConfiguration.h"

#include <gtest/gtest.h>
#include <string>

namespace kb {
namespace {

using test::Dump;

// One text and the exact dump of the tree it must give. The dump is compared as a string, so the
// order of the keys counts, and so does the suffix of a number: "d" for double, "f" for single
// precision.
struct ReadCase {
    const char* what;
    // This and the tree are std::string because a case builds its text at run time (400
    // hexadecimal digits) and one expected tree holds a NUL byte, where a plain C string would
    // end.
    std::string text;
    std::string tree;
};

void ExpectReads(const ReadCase& c) {
    SCOPED_TRACE(c.what);
    clsConfiguration config;
    // A failed ASSERT returns from this helper only, so the caller's loop still runs the remaining
    // cases.
    ASSERT_EQ(config.InputConfiguration(c.text), std::nullopt);
    EXPECT_EQ(Dump(*config.Root()), c.tree);
}

// Unfinished text is no error here: an open node keeps the entries it has completed, while an
// entry cut off in its value leaves nothing behind, not even its key.
TEST(Read, EntriesAndLayout) {
    const ReadCase cases[] = {
        {"plain entries", "type = \"x\";\nskill = 2;\n", R"(type:"x" skill:2d)"},
        {"CR LF and TABs vanish", "a = \"x\";\r\n\tb = 1;\r\n", R"(a:"x" b:1d)"},
        {"raw TAB and CR inside a text are lost", "a = \"x\ty\rz\";", R"(a:"xyz")"},
        {"LF inside a text stays", "a = \"x\ny\";", "a:\"x\ny\""},
        {"\";\" inside a text", "a = \"x;y\";", R"(a:"x;y")"},
        {"no spaces at all", "a=\"x\";b=3;", R"(a:"x" b:3d)"},
        {"a space inside a key", "my key = 1;", "mykey:1d"},
        {"keys keep their case", "Path = 1; path = 2;", "Path:1d path:2d"},
        {"nested nodes", "n\n{\n\ta = 1;\n\tm\n\t{\n\t\tb = \"x\";\n\t}\n}\nc = 2;",
         R"(n:{a:1d m:{b:"x"}} c:2d)"},
        {"an empty node", "n\n{\n}\n", "n:{}"},
        {"unclosed nodes end with the text", "n {\na = 1;\nm {\nb = \"x\";",
         R"(n:{a:1d m:{b:"x"}})"},
        {"\"}\" on the top level ends reading", "a = 1;\n}\nb = 2;", "a:1d"},
        {"a half-read entry is dropped", "a = 1; b = \"unterminated", "a:1d"},
        {"empty text", "", ""},
    };
    for (const ReadCase& c : cases) {
        ExpectReads(c);
    }
}

// An entry can swallow its neighbour. In "a = 1\nb = 2;" the number runs on to the only ";", so b
// never becomes a key. In "a = ;\nname = ..." the number begins at the "e" of "name" and ends at
// the next ";", which leaves a as 0 and no name. In the "zz" case the leftovers stand before the
// 5, so b no longer begins with a number and reads as 0.
TEST(Read, QuirksOfValues) {
    const ReadCase cases[] = {
        {"a space before \";\" leads the next text", "a = \"x\" ;\nb = \"y\";", R"(a:"x" b:" y")"},
        {"leftovers lead the next number too", "a = \"x\"zz;\nb = 5;", R"(a:"x" b:0d)"},
        {"a key alone holds 0", "flag;\nnext = 1;", "flag:0d next:1d"},
        {"\"=\" without a value takes the next one", "a = ;\nb = 7;", "a:7d"},
        {"... and an \"e\" in the next key starts a number", "a = ;\nname = \"x\";\nc = 1;",
         "a:0d c:1d"},
        {"the word true reads as 0", "a = true;", "a:0d"},
        {"a number without its \";\" runs to the next one", "a = 1\nb = 2;", "a:1d"},
    };
    for (const ReadCase& c : cases) {
        ExpectReads(c);
    }
}

// The "." alone decides the type, not the size or the exponent: 1E3 is a double, 2.5e-1 a single,
// and "7 x.y" a single although its point comes after the digits that count. Values out of range
// stop at the largest finite double or single, and tiny ones become 0. Prefixed digits follow
// their base: &H1F is 16 + 15 = 31, &O17 is 8 + 7 = 15.
TEST(Read, Numbers) {
    const ReadCase cases[] = {
        {"whole", "a = 2; b = -3; c = 0;", "a:2d b:-3d c:0d"},
        {"with \".\": single precision", "a = 1.5; b = .5; c = -2.; d = 0.1;",
         "a:1.5f b:0.5f c:-2f d:0.100000001f"},
        {"exponents", "a = 1E3; b = 2.5e-1; c = 1e; d = 3E+2;", "a:1000d b:0.25f c:1d d:300d"},
        {"hexadecimal and octal", "a = &H1F; b = &O17; c = &Hff; d = &X1;",
         "a:31d b:15d c:255d d:0d"},
        {"blanks inside a number are skipped", "a = 1 2\n3;", "a:123d"},
        {"a \".\" anywhere makes it single", "a = 7 x.y;", "a:7f"},
        {"no number at the start reads as 0", "a = -x; b = .;", "a:0d b:0f"},
        {"a huge double stays finite", "a = 1E999; b = -1E999;",
         "a:1.7976931348623157e+308d b:-1.7976931348623157e+308d"},
        {"a huge single stays finite", "a = 1.0E99;", "a:3.40282347e+38f"},
        {"a tiny number reads as 0", "a = 1E-999; b = 1.5E-99;", "a:0d b:0f"},
        {"an exponent beyond any range", "a = 1E99999999999999999999999;",
         "a:1.7976931348623157e+308d"},
        {"endless hexadecimal digits", "a = &H" + std::string(400, 'F') + ";",
         "a:1.7976931348623157e+308d"},
    };
    for (const ReadCase& c : cases) {
        ExpectReads(c);
    }
}

// A numeric escape always uses up three characters, so "\65;" takes the ";" along and still gives
// 65, "A", and in "\65"x" the quote is used up and the text runs on to the next one. Most cases
// are raw literals, so the reader sees the backslashes themselves; the CR and TAB case is an
// ordinary literal, to put real control characters between the digits.
TEST(Read, Escapes) {
    const ReadCase cases[] = {
        {"the named escapes", R"(a = "q\"b\\c\nd\re\tf";)", "a:\"q\"b\\c\nd\re\tf\""},
        {"any other character stands for itself", R"(a = "\x\y";)", R"(a:"xy")"},
        {"three digits", R"(a = "\065\066";)", R"(a:"AB")"},
        {"a digit takes the next two characters, whatever they are", R"(a = "\65;";)", R"(a:"A")"},
        {"the two characters may hide the closing quote", R"(a = "\65"x";)", R"(a:"Ax")"},
        {"CR and TAB do not count", "a = \"\\0\t6\r5\";", R"(a:"A")"},
        {"a code above 255 is dropped", R"(a = "x\999y\256z";)", R"(a:"xyz")"},
        {"\\000 is a NUL byte", R"(a = "\000";)", std::string("a:\"\0\"", 5)},
    };
    for (const ReadCase& c : cases) {
        ExpectReads(c);
    }
}

TEST(Read, Comments) {
    const ReadCase cases[] = {
        {"line and block comments between entries",
         "// head\na = 1; /* x ; y = 2; */ b = 2; // tail\nc = 3;", "a:1d b:2d c:3d"},
        {"a comment inside a key", "ab// note\ncd = 1;", "abcd:1d"},
        {"\"/*/\" is a whole comment", "/*/ a = 1;", "a:1d"},
        {"an unclosed block comment ends the text", "a = 1; /* b = 2;", "a:1d"},
        {"\"//\" on the last line without LF ends reading", "n { a = 1; // end", "n:{a:1d}"},
        {"CR and TAB between the two characters", "a = 1; /\t/ x\nb = 2; /*x*\r/ c = 3;",
         "a:1d b:2d c:3d"},
        {"no comments after \"=\"", "a = // x\n 5;", "a:5d"},
        {"no comments inside a text", "a = \"// x /* y\";", R"(a:"// x /* y")"},
        {"a lone \"/\" is skipped", "a/b = 1;", "ab:1d"},
    };
    for (const ReadCase& c : cases) {
        ExpectReads(c);
    }
}

// "k<from> = 1;" ... up to "k<to - 1>": enough for a node to be read in
// bulk, its keys checked once it is complete.
std::string Entries(int from, int to) {
    std::string text;
    for (int i = from; i < to; ++i) {
        // Each entry is complete with its ";", so a caller can append another entry, a brace or a
        // nested block directly.
        text += "k" + std::to_string(i) + " = 1;\n";
    }
    return text;
}

// The fault reported must be the first one in the text, even where a node's keys are checked only
// once it is complete. With k5 repeated in "o" before "i" opens and k6 repeated inside "i", the
// inner node is complete first, yet k5 is the right answer.
TEST(Read, ReadingStopsAtTheFirstFaultAndKeepsTheRoot) {
    using Kind = SettingsError::Kind;
    std::string deep;
    // 300 has to stay above kMostSettingsLevels, or the case that expects TooDeep would meet no
    // such fault.
    for (int i = 0; i < 300; ++i) {
        deep += "x{";
    }
    const struct {
        std::string what;
        std::string text;
        Kind kind;
        // The expected detail of the error: the repeated key, or for TooDeep the key of the
        // refused block. It may be empty: in "a;;;" the second ";" stores the empty key and the
        // third repeats it.
        std::string key;
    } cases[] = {
        {"a key twice", "a = 1; a = 2;", Kind::DuplicateKey, "a"},
        {"a text, then a bare key", "a = \"x\"; a;", Kind::DuplicateKey, "a"},
        {"in a node", "n { b = 1; b = \"y\"; }", Kind::DuplicateKey, "b"},
        {"a node twice", "n { } n { }", Kind::DuplicateKey, "n"},
        // Stored when the unclosed node ends with the text.
        {"the second one unclosed", "n { } n {", Kind::DuplicateKey, "n"},
        // A bare ";" stores the empty key.
        {"the empty key", "a;;;", Kind::DuplicateKey, ""},
        {"in a large node", Entries(0, 5000) + "k4000 = 1;", Kind::DuplicateKey, "k4000"},
        {"in a large node that stays open", "n {" + Entries(0, 5000) + "k1 = 1;",
         Kind::DuplicateKey, "k1"},
        {"the first of two", Entries(0, 5000) + "k7 = 1; k3 = 1;", Kind::DuplicateKey, "k7"},
        {"before a node nested too deep", Entries(0, 5000) + "k1 = 1;" + deep, Kind::DuplicateKey,
         "k1"},
        {"after a node nested too deep", Entries(0, 5000) + deep + "k1 = 1;", Kind::TooDeep, "x"},
        {"in an outer large node before an inner one",
         "o {" + Entries(0, 2000) + "k5 = 1; i {" + Entries(0, 2000) + "k6 = 1; } }",
         Kind::DuplicateKey, "k5"},
        {"in an inner large node before an outer one",
         "o {" + Entries(0, 2000) + "i {" + Entries(0, 2000) + "k6 = 1; } k5 = 1; }",
         Kind::DuplicateKey, "k6"},
        {"in a large node before a small one inside it",
         "o {" + Entries(0, 2000) + "k9 = 1; s { a; a; } }", Kind::DuplicateKey, "k9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clsConfiguration config;
        // Gives the configuration a tree of its own first, so that a failed read which cleared or
        // replaced it would show.
        ASSERT_EQ(config.InputConfiguration("keep = 1;"), std::nullopt);
        const NodePtr before = config.Root();
        const SettingsResult error = config.InputConfiguration(c.text);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, c.kind);
        EXPECT_EQ(error->detail, c.key);
        // The same pointer shows that the root was not replaced, and the dump below that nothing
        // was added to it in place.
        EXPECT_EQ(config.Root(), before);
        EXPECT_EQ(Dump(*config.Root()), "keep:1d");
    }
    // Without a fault, a large node reads whole.
    clsConfiguration config;
    ASSERT_EQ(config.InputConfiguration("n {" + Entries(0, 5000) + "}"), std::nullopt);
    const NodePtr n = ValueNode(*config.Root()->Find("n"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->Count(), 5000);
    // The last position checks that the order of the text survives a bulk read, and the lookup
    // below that keys can also be found by name afterwards.
    EXPECT_EQ(n->KeyAt(4999), "k4999");
    EXPECT_TRUE(n->Exists("k1234"));
}

} // namespace
} // namespace kb
