#include "Fixtures.h"
#include "support/Listener.h"

#include <deque>
#include <map>

namespace ObjectFramework {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The tree a(b) c(d), whose nodes report their destruction.
struct ReportingTree
{
    InstanceTreeNode* add(InstanceTreeNode* parent, unsigned long key, const GVZString& label)
    {
        auto* node = new InstanceTreeNode(label);
        parent->addChild(key, InstanceTreeNode::Subtree(node));
        node->setObservable(std::make_unique<ObservableContentItem>());
        tree.addObservable(node->getObservable(), key);
        listeners.emplace_back(*node, [this](InstanceDestructionMessage& message) {
            EXPECT_TRUE(tree.getObservables().contains(message.node->getObservable()));
            destroyed.append(message.node->getLabel());
        });
        return node;
    }

    GVZString destroyed;
    std::deque<TestSupport::Listener<InstanceDestructionMessage>> listeners;
    InstanceTree tree;
    InstanceTreeNode* c = add(tree.getRoot(), 7, u"c");
    InstanceTreeNode* d = add(c, 0, u"d");
    InstanceTreeNode* a = add(tree.getRoot(), 3, u"a");
    InstanceTreeNode* b = add(a, 0, u"b");
};

class InstanceTreeTest : public testing::Test, protected ReportingTree
{};

TEST_F(InstanceTreeTest, ClearingDeletesChildrenFirstAndEachNodeBeforeItsObservable)
{
    listeners.emplace_back(*tree.getRoot(), [this](InstanceDestructionMessage& message) {
        destroyed.append(u"/" + message.node->getLabel());
        throw GVZIOException(u"A handler's failure must not leave the destructor");
    });
    tree.clear();
    EXPECT_EQ(destroyed, u"badc/");
    EXPECT_EQ(tree.getRoot(), nullptr);
    EXPECT_THAT(tree.getObservables(), IsEmpty());
}

TEST_F(InstanceTreeTest, RemovingANodeTakesItsSubtree)
{
    tree.removeNode(c);
    EXPECT_EQ(destroyed, u"dc");
    EXPECT_EQ(outline(*tree.getRoot()), "a(b)");
    EXPECT_EQ(tree.getObservables().size(), 2U);
}

TEST(InstanceTree, AHandlerOfADyingNodeMayRemoveANodeAboveIt)
{
    // Each dying node in `removals` removes another, named by its label; "/" is the root, which clear() removes.
    const struct
    {
        const char16_t* removed;
        std::vector<std::pair<const char16_t*, const char16_t*>> removals;
        const char16_t* destroyed;
        const char* rest;
    } cases[] = {
        {u"/", {{u"e", u"b"}}, u"ebfadc", ""},   {u"/", {{u"e", u"a"}}, u"ebfadc", ""},
        {u"/", {{u"e", u"/"}}, u"ebfadc", ""},   {u"/", {{u"e", u"a"}, {u"f", u"/"}}, u"ebfadc", ""},
        {u"a", {{u"e", u"a"}}, u"ebfa", "c(d)"}, {u"a", {{u"e", u"c"}}, u"edcbfa", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        ReportingTree reporting;
        std::map<std::u16string_view, InstanceTreeNode*> nodes{{u"/", reporting.tree.getRoot()},
                                                               {u"a", reporting.a},
                                                               {u"b", reporting.b},
                                                               {u"c", reporting.c},
                                                               {u"d", reporting.d}};
        nodes[u"e"] = reporting.add(reporting.b, 0, u"e");
        nodes[u"f"] = reporting.add(reporting.a, 1, u"f");
        for (const auto& [dying, removed] : row.removals) {
            reporting.listeners.emplace_back(*nodes.at(dying), [&reporting, target = nodes.at(removed)](auto&) {
                reporting.tree.removeNode(target);
            });
        }

        reporting.tree.removeNode(nodes.at(row.removed));
        EXPECT_EQ(reporting.destroyed, row.destroyed);
        EXPECT_EQ(reporting.tree.getRoot() ? outline(*reporting.tree.getRoot()) : "", row.rest);
    }
}

TEST_F(InstanceTreeTest, ANodeIsNeitherAboveNorBelowItself)
{
    const struct
    {
        InstanceTreeNode *upper, *lower;
        bool related;
    } cases[] = {{tree.getRoot(), d, true}, {a, b, true}, {b, a, false}, {a, d, false}, {a, a, false}};
    for (const auto& row : cases) {
        EXPECT_EQ(tree.containsNode(row.upper, row.lower), row.related);
        EXPECT_EQ(tree.hasAncestor(row.lower, row.upper), row.related);
    }
}

TEST(InstanceTree, WatchesEquivalentObservablesWithoutOwningThem)
{
    Observable first, outliving;
    InstanceTree tree;
    tree.addObservable(&first, 1);
    tree.addObservable(&outliving, 2);
    tree.addObservable(nullptr, 3);
    tree.addObservable(std::make_unique<Observable>().get(), 4);
    EXPECT_THAT(tree.getObservables(), ElementsAre(testing::Pair(&first, 1)));
}

TEST(InstanceTree, AnEquivalentThatIsStillPresentedTakesTheEntryOfOneThatGoes)
{
    // An instance that two parents name is presented twice; either node may be removed first.
    GVZDefinedObjectInstance shared(1), other(2);
    for (const int removed : {0, 1}) {
        SCOPED_TRACE(removed);
        InstanceTree tree;
        InstanceTreeNode* nodes[3];
        for (unsigned long key = 0; key < std::size(nodes); ++key) {
            nodes[key] = new InstanceTreeNode(u"n");
            tree.getRoot()->addChild(key, InstanceTreeNode::Subtree(nodes[key]));
            nodes[key]->setObservable(std::make_unique<ObservableLegacyInstance>(key == 2 ? &other : &shared, u"R"));
            tree.addObservable(nodes[key]->getObservable(), 10 + key);
        }
        const int kept = 1 - removed;
        Observable* remaining = nodes[kept]->getObservable();
        tree.removeNode(nodes[removed]);
        EXPECT_THAT(tree.getObservables(), testing::UnorderedElementsAre(testing::Pair(remaining, 10 + kept),
                                                                         testing::Pair(nodes[2]->getObservable(), 12)));
        tree.removeNode(nodes[kept]);
        EXPECT_THAT(tree.getObservables(), ElementsAre(testing::Pair(nodes[2]->getObservable(), 12)));
    }
}

} // namespace
} // namespace ObjectFramework
