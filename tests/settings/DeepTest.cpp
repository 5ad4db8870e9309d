// SPDX-License-Identifier: GPL-3.0-or-later
// Trees of any depth built in code: copying, writing and releasing them
// must not use the stack once per level.

#include "TreeDump.h"
#include "settings/clsConfiguration.h"

#include <functional>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>

namespace kb {
namespace {

constexpr int kDepth = 100'000;

// Runs Body on a thread with a small stack (512 KiB, a few bytes a level):
// any work done once per level on the stack overflows it at once.
void OnSmallStack(const std::function<void()>& Body) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 512 * 1024), 0);
    pthread_t thread;
    auto run = [](void* body) -> void* {
        (*static_cast<const std::function<void()>*>(body))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&Body)),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Levels below the root, following the first node entry each time.
int Depth(NodePtr node) {
    int depth = 0;
    while (node->Count() > 0 && ValueNode(node->ValueAt(0))) {
        node = ValueNode(node->ValueAt(0));
        ++depth;
    }
    return depth;
}

// Hangs a chain of Depth nodes below Top, each the only entry of its parent
// under the key "" (what "{" without a key gives). Returns the deepest.
NodePtr Chain(NodePtr top, int depth) {
    for (int i = 0; i < depth; ++i) {
        NodePtr next = SettingsNode::Create();
        top->Add("", next);
        top = next;
    }
    return top;
}

// Text only reads nodes some hundreds of levels deep (see HostileTest), but
// a tree built in code may be of any depth.
TEST(Deep, ATreeOfAnyDepthIsCopiedWrittenAndReleased) {
    OnSmallStack([] {
        clsConfiguration config;
        NodePtr bottom = Chain(config.Root(), kDepth);
        bottom->Add("a", std::string("x"));
        bottom->Add("b", 2.0);
        bottom.reset();
        EXPECT_EQ(Depth(config.Root()), kDepth);

        const NodePtr copy = config.Root(false);
        EXPECT_EQ(Depth(copy), kDepth);
        NodePtr node = copy;
        for (int i = 0; i < kDepth; ++i) {
            node = ValueNode(node->ValueAt(0));
        }
        EXPECT_EQ(test::Dump(*node), R"(a:"x" b:2d)");

        // Without whitespace the text stays linear in the depth.
        const std::string text = config.OutputConfiguration("\n", false);
        std::string expected;
        for (int i = 0; i < kDepth; ++i) {
            expected += "\n{\n";
        }
        expected += "a=\"x\";\nb=2;\n";
        for (int i = 0; i < kDepth; ++i) {
            expected += "}\n";
        }
        EXPECT_EQ(text, expected);
        // Every tree goes out of scope here, each kDepth levels deep.
    });
}

TEST(Deep, ReleasingASharedChain) {
    OnSmallStack([] {
        // Each level holds the next one twice, so the last reference to a level
        // goes while its parent is being emptied.
        NodePtr top = SettingsNode::Create();
        NodePtr node = top;
        for (int i = 0; i < kDepth; ++i) {
            const NodePtr next = SettingsNode::Create();
            node->Add("a", next);
            node->Add("b", next);
            node = next;
        }
        node.reset();
        top.reset();
    });
}

} // namespace
} // namespace kb
