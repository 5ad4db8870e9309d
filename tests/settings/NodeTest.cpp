// SPDX-License-Identifier: GPL-3.0-or-later
// The settings node as the rest of the program uses it, and the tree's
// reference and copy semantics.

#include "TreeDump.h"
#include "settings/clsConfiguration.h"

#include <gtest/gtest.h>
#include <string>

namespace kb {
namespace {

using test::Dump;

TEST(Node, DictionaryBehaviour) {
    SettingsNode node;
    EXPECT_TRUE(node.Add("b", 1.0));
    EXPECT_TRUE(node.Add("a", std::string("x")));
    EXPECT_FALSE(node.Add("b", 2.0)); // refused, and nothing changes
    EXPECT_TRUE(node.Add("B", 3.0));  // case matters
    EXPECT_EQ(Dump(node), R"(b:1d a:"x" B:3d)");

    node.SetItem("b", std::string("y")); // in place
    node.SetItem("c", 4.0);              // at the end
    EXPECT_EQ(Dump(node), R"(b:"y" a:"x" B:3d c:4d)");

    // Reading an absent key through Item adds it, empty, at the end.
    EXPECT_EQ(node.Item("missing"), SettingValue(EmptyValue{}));
    EXPECT_EQ(node.Count(), 5);
    EXPECT_EQ(node.KeyAt(4), "missing");
    EXPECT_EQ(node.Find("absent"), nullptr); // Find never adds
    EXPECT_FALSE(node.Exists("absent"));

    node.Remove("a");
    node.Remove("absent");
    EXPECT_EQ(Dump(node), R"(b:"y" B:3d c:4d missing:empty)");
    node.RemoveAll();
    EXPECT_EQ(node.Count(), 0);
    EXPECT_TRUE(node.Add("b", 1.0));
}

TEST(Node, LargeNodesFindEveryKeyAfterRemovals) {
    // Large enough for the hash index; removals shift later entries down.
    SettingsNode node;
    const int n = 1000;
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(node.Add("k" + std::to_string(i), static_cast<double>(i)));
    }
    for (int i = 0; i < n; i += 3) {
        node.Remove("k" + std::to_string(i));
    }
    node.Item("late");
    std::size_t position = 0;
    for (int i = 0; i < n; ++i) {
        const std::string key = "k" + std::to_string(i);
        if (i % 3 == 0) {
            EXPECT_FALSE(node.Exists(key)) << key;
            continue;
        }
        ASSERT_NE(node.Find(key), nullptr) << key;
        EXPECT_EQ(*node.Find(key), SettingValue(static_cast<double>(i)));
        EXPECT_EQ(node.KeyAt(position++), key);
        EXPECT_FALSE(node.Add(key, 0.0)) << key;
    }
    EXPECT_EQ(node.KeyAt(position), "late");
    EXPECT_EQ(node.Count(), static_cast<int>(position) + 1);
    // Shrinking back to a small node and growing again.
    for (int i = 0; i < n; ++i) {
        node.Remove("k" + std::to_string(i));
    }
    EXPECT_EQ(Dump(node), "late:empty");
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(node.Add("k" + std::to_string(i), 1.0));
    }
    EXPECT_TRUE(node.Exists("k49"));
    EXPECT_TRUE(node.Exists("late"));
}

TEST(Node, NodesAreHeldByReference) {
    SettingsNode b;
    {
        SettingsNode a;
        const NodePtr shared = SettingsNode::Create();
        a.Add("n", shared);
        b.Add("n", shared);
        ValueNode(*a.Find("n"))->Add("x", SettingsNode::Create());
        EXPECT_EQ(Dump(b), "n:{x:{}}");
    }
    // The node outlives one of its holders with everything in it.
    EXPECT_EQ(Dump(b), "n:{x:{}}");
}

// config holds: name = "v", list { a { deep = 1 } }
clsConfiguration Sample() {
    clsConfiguration config;
    EXPECT_EQ(config.InputConfiguration("name = \"v\"; list { a { deep = 1; } }"), std::nullopt);
    return config;
}

NodePtr Deep(const NodePtr& list) {
    return ValueNode(*list->Find("a"));
}

// A tree read from text keeps its texts beside its nodes (see
// SettingsArena.h); whatever leaves it by copy or by move must not depend on
// it. (The sanitizers see a text that outlives its tree.)
TEST(Node, TextsAndNodesOutliveTheTreeTheyWereReadInto) {
    const std::string longText = "a text too long to be held inline";
    SettingValue moved;
    SettingValue copied;
    SettingText key;
    NodePtr kept;
    SettingsNode elsewhere;
    {
        clsConfiguration config;
        ASSERT_EQ(config.InputConfiguration("a = \"" + longText + "\"; b = \"" + longText +
                                            "\"; c = \"" + longText + "\"; n { k = \"" + longText +
                                            "\"; }"),
                  std::nullopt);
        const NodePtr root = config.Root();
        moved = std::move(root->Item("a"));
        copied = *root->Find("b");
        key = root->KeyAt(0);
        elsewhere.SetItem("c", root->ValueAt(2));
        std::swap(root->Item("a"), root->Item("b"));
        kept = ValueNode(*root->Find("n"));
        elsewhere.SetItem("copy", config.Root(false));
    }
    EXPECT_EQ(moved, SettingValue(longText));
    EXPECT_EQ(copied, SettingValue(longText));
    EXPECT_EQ(key, "a");
    EXPECT_EQ(Dump(elsewhere), "c:\"" + longText + "\" copy:{a:\"" + longText + "\" b:\"" +
                                   longText + "\" c:\"" + longText + "\" n:{k:\"" + longText +
                                   "\"}}");
    // A node still held keeps what it holds; a copy of it is its own.
    EXPECT_EQ(Dump(*kept), "k:\"" + longText + "\"");
    const NodePtr copy = CopyNode(*kept);
    kept.reset();
    EXPECT_EQ(Dump(*copy), "k:\"" + longText + "\"");
}

TEST(Tree, RootIsLiveOrACopy) {
    clsConfiguration config = Sample();
    config.Root()->SetItem("name", std::string("live"));
    EXPECT_EQ(*config.ReadSetting("name"), SettingValue(std::string("live")));

    const NodePtr copy = config.Root(false);
    EXPECT_NE(copy, config.Root());
    Deep(ValueNode(*copy->Find("list")))->SetItem("deep", 2.0);
    copy->SetItem("name", std::string("copy"));
    EXPECT_EQ(Dump(*config.Root()), R"(name:"live" list:{a:{deep:1d}})");
    EXPECT_EQ(Dump(*copy), R"(name:"copy" list:{a:{deep:2d}})");

    // Reloading replaces the root; a node a caller kept stays valid.
    const NodePtr old = config.Root();
    config.NewConfiguration();
    EXPECT_EQ(config.Root()->Count(), 0);
    EXPECT_EQ(old->Count(), 2);
}

TEST(Tree, ReadSetting) {
    clsConfiguration config = Sample();
    const NodePtr list = ValueNode(*config.Root()->Find("list"));

    EXPECT_EQ(ValueNode(*config.ReadSetting("list", std::nullopt, true)), list);
    const NodePtr copy = ValueNode(*config.ReadSetting("list"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, list);
    EXPECT_NE(Deep(copy), Deep(list)); // deep, not just the top node
    EXPECT_EQ(Dump(*copy), "a:{deep:1d}");

    EXPECT_EQ(config.ReadSetting("absent"), std::nullopt); // missing
    EXPECT_EQ(*config.ReadSetting("absent", SettingValue(3.0)), SettingValue(3.0));
    const NodePtr fallback = SettingsNode::Create();
    EXPECT_EQ(ValueNode(*config.ReadSetting("absent", SettingValue(fallback))), fallback);
    EXPECT_FALSE(config.Root()->Exists("absent")); // never adds

    // A copy of a plain value: changing it changes nothing in the tree.
    SettingValue name = *config.ReadSetting("name");
    std::get<SettingText>(name) = "changed";
    EXPECT_EQ(*config.ReadSetting("name"), SettingValue(std::string("v")));
}

TEST(Tree, WriteSetting) {
    clsConfiguration config = Sample();
    const NodePtr mine = SettingsNode::Create();
    mine->Add("a", SettingsNode::Create());

    config.WriteSetting("list", mine, true); // replaced by the node itself
    EXPECT_EQ(ValueNode(*config.Root()->Find("list")), mine);

    config.WriteSetting("list", mine, false); // replaced by a deep copy
    const NodePtr stored = ValueNode(*config.Root()->Find("list"));
    EXPECT_NE(stored, mine);
    EXPECT_NE(Deep(stored), Deep(mine));

    config.WriteSetting("fresh", mine, false); // a new key takes the node itself
    EXPECT_EQ(ValueNode(*config.Root()->Find("fresh")), mine);

    config.WriteSetting("name", 5.0); // a plain value replaces in place
    EXPECT_EQ(Dump(*config.Root()), "name:5d list:{a:{}} fresh:{a:{}}");

    config.RemoveSetting("list");
    config.RemoveSetting("absent");
    EXPECT_EQ(Dump(*config.Root()), "name:5d fresh:{a:{}}");
}

TEST(Tree, ItemOfAnAbsentKeyIsSavedAsEmptyText) {
    clsConfiguration config;
    const NodePtr node = SettingsNode::Create();
    config.Root()->Add("n", node);
    node->Item("asked");
    EXPECT_EQ(config.OutputConfiguration("\n", false), "n\n{\nasked=\"\";\n}\n");
}

} // namespace
} // namespace kb
