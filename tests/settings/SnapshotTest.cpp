// SPDX-License-Identifier: GPL-3.0-or-later
// Snapshots for the background save: what they share with the live tree,
// what they copy, and the guard that stops an in-place edit of a shared node.

#include "TreeDump.h"
#include "settings/clsConfiguration.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace kb {
namespace {

using test::Dump;

constexpr std::string_view kCopied[] = {"list"};

// root { list { 0 }  window { size { w } }  name }
NodePtr LiveTree() {
    NodePtr root = SettingsNode::Create();
    NodePtr list = SettingsNode::Create();
    list->Add("0", std::string("doom2.wad"));
    NodePtr size = SettingsNode::Create();
    size->Add("w", 640.0);
    NodePtr window = SettingsNode::Create();
    window->Add("size", size);
    root->Add("list", list);
    root->Add("window", window);
    root->Add("name", std::string("x"));
    return root;
}

NodePtr Child(const SettingsNode& node, std::string_view key) {
    return std::get<NodePtr>(*node.Find(key));
}

TEST(Snapshot, SharesTheNodesButCopiesTheNamedOnes) {
    const NodePtr root = LiveTree();
    const NodePtr snapshot = SettingsNode::Snapshot(*root, kCopied);
    EXPECT_EQ(Dump(*snapshot), Dump(*root));
    EXPECT_EQ(Child(*snapshot, "window").get(), Child(*root, "window").get());
    EXPECT_NE(Child(*snapshot, "list").get(), Child(*root, "list").get());

    // The live tree goes on: the copied list and the top level change in
    // place, a shared node is replaced in its parent.
    Child(*root, "list")->RemoveAll();
    root->SetItem("name", std::string("y"));
    root->SetItem("window", SettingsNode::Create());
    EXPECT_EQ(Dump(*snapshot), R"(list:{0:"doom2.wad"} window:{size:{w:640d}} name:"x")");
}

#ifdef NDEBUG
TEST(Snapshot, DISABLED_AnInPlaceEditOfASharedNodeEndsTheProgram) {}
#else
TEST(Snapshot, AnInPlaceEditOfASharedNodeEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const NodePtr root = LiveTree();
    const NodePtr window = Child(*root, "window");
    const NodePtr size = Child(*window, "size");
    NodePtr snapshot = SettingsNode::Snapshot(*root, kCopied);

    const char* const message = "a snapshot shares";
    // A shared node and any node below it, whatever the edit.
    EXPECT_DEATH(window->Add("maximised", 1.0), message);
    EXPECT_DEATH(size->SetItem("w", 800.0), message);
    EXPECT_DEATH(size->Item("h"), message);
    EXPECT_DEATH(size->Remove("w"), message);
    EXPECT_DEATH(size->RemoveAll(), message);
    EXPECT_DEATH(size->Reserve(100), message);
    // Reading is not editing, nor is looking up a key that is there.
    EXPECT_NE(size->Find("w"), nullptr);
    size->Item("w");
    // The copy and the new top node are the snapshot's own; the live top
    // node is never shared.
    Child(*snapshot, "list")->Add("1", 1.0);
    Child(*root, "list")->RemoveAll();
    root->SetItem("name", std::string("y"));

    // A second snapshot shares them too: the first one gone, they stay guarded.
    NodePtr second = SettingsNode::Snapshot(*root, kCopied);
    snapshot = nullptr;
    EXPECT_DEATH(size->SetItem("w", 800.0), message);
    second = nullptr;
    size->SetItem("w", 800.0);

    // Replaced in the live tree while a snapshot holds it, a node is freed
    // with the snapshot, and what it shared with the new one is free again.
    snapshot = SettingsNode::Snapshot(*root, kCopied);
    NodePtr newWindow = SettingsNode::Create();
    newWindow->Add("size", size);
    root->SetItem("window", newWindow);
    snapshot = nullptr;
    size->SetItem("w", 1024.0);
    newWindow->Add("maximised", 1.0);
    EXPECT_EQ(Dump(*root), R"(list:{} window:{size:{w:1024d} maximised:1d} name:"y")");
}
#endif

} // namespace
} // namespace kb
