/*
 * Checks the containers of nodes, views, property references and presentations, in which an added
 * element replaces the one with the same id at its position. The expected outlines show each
 * element as id=label, or as the id alone when the label is empty. The later tests turn to
 * ownership: what is deleted, handed back or merely forgotten.
 */
#include "Presentations.h"

namespace PresentationTests {
namespace {

std::unique_ptr<Node> node(const char* id, const char* label = "")
{
    return std::make_unique<Node>(label, id);
}

struct NodeContainer : testing::Test
{
    NodeContainer()
    {
        for (const char* id : {"a", "b", "c"})
            view.addNode(node(id));
    }
    Node* at(std::size_t position) const { return toVector(view.getNodes()).at(position); }

    View view;
};

TEST_F(NodeContainer, ReplacesTheRightNodeAfterOthersHaveMoved)
{
    const auto before = view.getNodes();
    view.removeNode(at(0), true);
    // Removing a has moved b from position 1 to 0, and the replacement has to go to its new place.
    view.addNode(node("b", "2"));
    EXPECT_EQ(outline(view.getNodes()), "b=2 c");

    view.insertAt(node("x"), 0);
    view.insertAt(node("y"), 0);
    view.addNode(node("c", "2"));
    view.addNode(node("a", "2"));
    EXPECT_EQ(outline(view.getNodes()), "y x b=2 c=2 a=2");

    // Renames y to z while it is in the container. A new y therefore finds no namesake and is
    // appended, while the new z replaces the renamed node.
    at(0)->setID(u"z");
    view.addNode(node("y"));
    view.addNode(node("z", "2"));
    EXPECT_EQ(outline(view.getNodes()), "z=2 x b=2 c=2 a=2 y");
    EXPECT_EQ(at(0)->parent(), &view);

    // Only the moves are tested, because the node behind the first position has been deleted.
    EXPECT_TRUE(before->next() && before->next() && !before->next()) << "an iterator keeps its three elements";
}

TEST_F(NodeContainer, InsertsRelativeToTheNodesThatRemain)
{
    // The index counts the nodes before the old namesake is taken out: 2 means in front of c, and
    // once the old a is gone the new one stands at position 1.
    view.insertAt(node("a", "2"), 2);
    EXPECT_EQ(outline(view.getNodes()), "b a=2 c");
    view.insertAt(node("c", "2"), 0);
    view.insertAt(node("b", "2"), 1);
    EXPECT_EQ(outline(view.getNodes()), "c=2 b=2 a=2");

    EXPECT_EQ(thrownBy([&] { view.insertAt(node("a", "3"), 4); }),
              "GVZUnexpectedException: The insertion index is larger than the vector size");
    // Nodes with an empty id do not replace one another. An index equal to the size, here 5,
    // appends.
    view.addNode(node("", "1"));
    view.addNode(node("", "2"));
    view.insertAt(node("", "3"), 5);
    EXPECT_EQ(outline(view.getNodes()), "c=2 b=2 a=2 =1 =2 =3");
}

TEST_F(NodeContainer, KeepsANodeThatIsAddedAgain)
{
    // The node would be its own namesake to replace, so it must not be deleted.
    view.addNode(at(0));
    EXPECT_EQ(outline(view.getNodes()), "a b c");
    view.insertAt(at(0), 3);
    EXPECT_EQ(outline(view.getNodes()), "b c a");
}

TEST(PresentationContainers, ViewsAndReferencesAreReplacedAndHandedBack)
{
    Presentation presentation;
    for (const char* id : {"a", "b"})
        presentation.addView(std::make_unique<View>(u"", id));
    presentation.addView(std::make_unique<View>(u"2", u"a"));
    EXPECT_EQ(outline(presentation.getViews()), "a=2 b");

    // Takes ownership first, since the removal that follows does not delete the view.
    const std::unique_ptr<View> view(presentation.getViews()->get());
    presentation.removeView(view.get(), false);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(outline(presentation.getViews()), "b");

    for (const auto& [id, label] : {std::pair{"r", "1"}, {"s", "2"}, {"r", "3"}}) {
        auto reference = std::make_unique<GVZPropertyReference>(id);
        reference->setReference(u"name", u"", label);
        view->addPropertyReference(std::move(reference));
    }
    EXPECT_EQ(outline(view->getPropertyReferences()), "r=3 s=2");
    view->removePropertyReference(view->getPropertyReferences()->get(), true);
    EXPECT_EQ(outline(view->getPropertyReferences()), "s=2");

    EXPECT_EQ(thrownBy([&] { presentation.addView(nullptr); }),
              "GVZInvalidArgumentException: A non-null view must be provided");
    EXPECT_EQ(thrownBy([&] { view->addPropertyReference(nullptr); }),
              "GVZInvalidArgumentException: A non-null property reference must be provided");
}

TEST(PresentationContainers, DeleteOnlyThePresentationsThatTheyOwn)
{
    Presentation replaced(u"", u"a");
    Presentation outliving(u"", u"b");
    std::unique_ptr<Presentation> released;
    {
        GVZContentPresentationContainer container;
        container.addPresentation(&replaced, false);
        container.addPresentation(&outliving, false);
        {
            Presentation shortLived(u"", u"c");
            container.addPresentation(&shortLived, false);
        }
        // This one is owned and replaces a presentation on the stack, which must not be deleted.
        // Adding it again in the next line must keep it alive as well.
        container.addPresentation(std::make_unique<Presentation>(u"owned", u"a"));
        container.addPresentation(container.getPresentations()->get(), true);
        EXPECT_EQ(outline(std::as_const(container).getPresentations()), "a=owned b");

        released.reset(container.getPresentations()->get());
        container.removePresentation(released.get(), false);
        container.addPresentation(&replaced, false);
        // Despite the flag this object is not deleted, as the container does not own it.
        container.removePresentation(&replaced, true);
        EXPECT_EQ(outline(container.getPresentations()), "b");
        EXPECT_EQ(outliving.parent(), &container);
        EXPECT_EQ(thrownBy([&] { container.addPresentation(nullptr, true); }),
                  "GVZInvalidArgumentException: A non-null presentation must be provided");
    }
    EXPECT_EQ(released->owner(), nullptr);
    EXPECT_EQ(outliving.parent(), nullptr);
}

} // namespace
} // namespace PresentationTests
