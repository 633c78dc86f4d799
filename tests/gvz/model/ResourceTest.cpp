/*
 * Checks single resources, then the container that indexes them by HRef, role, MIME type and
 * object ID. Resources are built from attribute strings and handed over either as owned, so that
 * the container deletes them, or as merely watched, so that the test keeps them alive. A container
 * must follow changes of HRef and must forget a watched resource that is deleted elsewhere;
 * several tests delete things in an awkward order to prove it. Results are compared by pointer, in
 * the order in which the iterators deliver them.
 */
#include "Elements.h"
#include "gvz/package/utility/ResourceContainer.h"
#include "support/FakePackageReader.h"
#include "support/Files.h"
#include "support/PackageBuilder.h"

#include <deque>
#include <map>

using namespace GVZToolkit;
using namespace TestSupport;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

std::unique_ptr<GVZResource> resource(const std::string& attributes, GVZPackageReader* package = nullptr)
{
    return withAttributes<GVZResource>(attributes, package);
}

// Drops the keys and keeps the iterator's order, so one comparison checks both the contents and
// the sorting of an index.
std::vector<GVZResource*> valuesOf(std::unique_ptr<GVZResourceContainer::ResourceKVIterator> index)
{
    std::vector<GVZResource*> resources;
    for (const auto [key, held] : each(std::move(index)))
        resources.push_back(held);
    return resources;
}

} // namespace

TEST(Resource, DeliversAndMeasuresItsPlainBytes)
{
    const std::string plain(5000, 'x');
    // Both spellings of the password are the same text, once in UTF-8 and once in UTF-16, so
    // decryption works only if the reader's password is converted properly.
    FakePackageReader package({{"open", plain}, {"secret", encryptedResource(plain, "p\xC3\xA4ss")}}, u"p\u00E4ss");

    // The `-p` at the end of the MIME type marks the encrypted entry. Its size must also be 5000,
    // the length of the plain bytes and not of what the package stores.
    for (const char* attributes : {R"(href="open" mime="a/b")", R"(href="secret" mime="a/b-p")"}) {
        const auto entry = resource(attributes, &package);
        EXPECT_EQ(readAll(*entry->getInputStream()), plain);
        EXPECT_THAT(writtenXml(*entry, Serialize::kDescriptor), HasSubstr(R"(size="5000")"));

        package.extracted.clear();
        // The size is known from the first writing, so a second one must not extract the entry
        // again.
        writtenXml(*entry, Serialize::kDescriptor);
        EXPECT_THAT(package.extracted, IsEmpty());
    }

    EXPECT_EQ(resource(R"(href="secret" mime="-p")")->getInputStream(), nullptr);
    EXPECT_EQ(resource(R"(href="gone" mime="-p")", &package)->getInputStream(), nullptr);
    // The list was cleared in the loop and the resource without a package cannot add to it, so
    // both entries come from the single request for `gone`: the package is asked twice before the
    // result is null.
    EXPECT_THAT(package.extracted, ElementsAre("gone", "gone"));
}

TEST(Resource, ASizeBeyondTheIntegersReadsBackAsItWasWritten)
{
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    // The values lie on both sides of the signed 32-bit limit, 2147483647 and 2147483648, and
    // reach up to the unsigned one, 4294967295. A narrower or signed conversion in writing or
    // reading would change some of them.
    for (const std::uint64_t size : {2 * kGiB - 1, 2 * kGiB, 3 * kGiB, 4 * kGiB - 1}) {
        GVZResource written;
        written.setSize(size);
        GVZResource again;
        readRoot(again, writtenXml(written, Serialize::kDescriptor));
        EXPECT_EQ(again.size(), size);
    }
}

TEST(Resource, MeasuringEndsWhenAStreamPromisesMoreAndDeliversNothing)
{
    // Claims that a byte is available even at the end. A loop that trusts `available()` would go
    // on for ever, so measuring has to stop at a read that returns nothing.
    struct Overestimating : GVZBufferInputStream
    {
        Overestimating() : GVZBufferInputStream("abc", 3) {}
        std::size_t available() const override { return 1; }
        std::size_t read(void* buffer, std::size_t bytes) override
        {
            // Allows one read for the three bytes and one that finds the end; a third throws and
            // fails the test instead of letting it hang.
            if (++reads > 2)
                throw GVZIOException(u"Read after the end");
            return GVZBufferInputStream::read(buffer, bytes);
        }
        int reads = 0;
    };
    struct : GVZResource
    {
        std::unique_ptr<GVZInputStream> getInputStream(bool /*cache*/) override
        {
            return std::make_unique<Overestimating>();
        }
    } encrypted;
    readRoot(encrypted, R"(<e mime="-p"/>)");
    EXPECT_EQ(writtenXml(encrypted, Serialize::kDescriptor), R"(<gvz:Resource size="3"/>)");
}

TEST(Resource, IsPublishedUnderTheIdGivenUnlessItsNameIsFixed)
{
    const auto image = resource(R"(mime="image/png" objectId="own")");
    // The published name is built from the arguments, with an extension that follows from the MIME
    // type: `S\X.png`. The resource's own ID is neither used for it nor replaced.
    image->assignPublishedHRef(u"S", u"X");
    EXPECT_EQ(image->publishedHRef(), u"S\\X.png");
    EXPECT_EQ(image->objectID(), u"own");

    GVZResource untyped;
    untyped.assignPublishedHRef(u"S", u"X");
    EXPECT_EQ(untyped.publishedHRef(), u"S\\X");

    GVZResource fixed;
    fixed.setFixedHRef(u"name");
    // A fixed HRef leaves the published one empty, yet the resource, having no ID so far, still
    // takes `X`.
    fixed.assignPublishedHRef(u"S", u"X");
    EXPECT_EQ(fixed.publishedHRef(), u"");
    EXPECT_EQ(fixed.objectID(), u"X");
}

TEST(Resource, ARelationshipNeedsAnIdOrATarget)
{
    const auto target = resource(R"(objectId="target")");
    GVZResourceRelationship link(target.get(), u"t");
    // The target's ID serves only as long as the relationship has none; once `own` is read, it
    // takes precedence.
    EXPECT_EQ(link.resourceID(), u"target");
    readRoot(link, R"(<e objectId="own"/>)");
    EXPECT_EQ(link.resourceID(), u"own");

    EXPECT_EQ(thrownBy([] { GVZResourceRelationship().resourceID(); }),
              "GVZInvalidArgumentException: No ObjectID or resource provided");
    EXPECT_EQ(thrownBy([&] { target->addRelationship(nullptr); }),
              "GVZInvalidArgumentException: No resource relationship object provided");
}

TEST(Resource, EachSinkThatIsStillThereHearsOfAChangeOfHRefOnce)
{
    /// Notes what it hears; on hearing of the first change, it lets `leaving` go and adds `joining`.
    struct Sink : GVZResource::NotificationSink
    {
        void notifyResourceHRefChanging(GVZResource* resource) override
        {
            log->push_back(name + " changing");
            if (leaving)
                resource->removeNotificationSink(std::exchange(leaving, nullptr));
            if (joining)
                resource->addNotificationSink(std::exchange(joining, nullptr));
        }
        void notifyResourceHRefChanged(GVZResource*) override { log->push_back(name + " changed"); }

        std::vector<std::string>* log = nullptr;
        std::string name;
        Sink* leaving = nullptr;
        Sink* joining = nullptr;
    };
    // `acting` and `leaving` are indexes into `sinks`. With 1 and 2, `b` removes `c` before its
    // turn, so `c` hears nothing at all. With 0 and 0, `a` removes itself, which must not make the
    // round skip `b`. In each case `e` joins too late for "changing" but hears "changed".
    const struct
    {
        std::size_t acting, leaving;
        std::vector<std::string> heard;
    } cases[] = {
        {0,
         0,
         {"a changing", "b changing", "c changing", "d changing", "b changed", "c changed", "d changed", "e changed"}},
        {1,
         1,
         {"a changing", "b changing", "c changing", "d changing", "a changed", "c changed", "d changed", "e changed"}},
        {1, 2, {"a changing", "b changing", "d changing", "a changed", "b changed", "d changed", "e changed"}},
    };
    for (const auto& [acting, leaving, heard] : cases) {
        std::vector<std::string> log;
        Sink sinks[5];
        GVZResource resource;
        for (std::size_t index = 0; index < std::size(sinks); ++index) {
            sinks[index].log = &log;
            sinks[index].name = std::string(1, static_cast<char>('a' + index));
            // The fifth sink gets a log and a name but is not registered here, because it is the
            // one that joins during the notification.
            if (index < 4)
                resource.addNotificationSink(&sinks[index]);
        }
        sinks[acting].leaving = &sinks[leaving];
        sinks[acting].joining = &sinks[4];

        resource.setHRef(u"new");
        EXPECT_EQ(log, heard) << acting << " lets " << leaving << " go";
    }
}

TEST(ResourceContainer, FindsResourcesByEveryKeyAndFollowsTheirHRefs)
{
    GVZResourceContainer container;
    GVZResource* a = container.addResource(resource(R"(href="z" role="thumbnail" mime="b" objectId="1")"));
    GVZResource* b = container.addResource(resource(R"(href="y" role="thumbnail" mime="a")"));
    GVZResource* bare = container.addResource(resource(""));
    // Adding the same object again must not enter it twice; the lists below would otherwise show
    // `a` two times.
    container.addResource(a, true);

    // A resource without an HRef is given one of 36 characters when added. It sorts before `y` and
    // `z`, so `bare` comes first in the index.
    EXPECT_EQ(bare->href().chars(), 36U);
    EXPECT_THAT(valuesOf(container.getResourcesByHREF()), ElementsAre(bare, b, a));
    EXPECT_THAT(valuesOf(container.getResourcesByRole()), ElementsAre(bare, a, b));
    EXPECT_THAT(valuesOf(container.getResourcesByMIME()), ElementsAre(bare, b, a));
    EXPECT_THAT(toVector(container.findResourcesByRole(Role::kThumbnail)), ElementsAre(a, b));
    EXPECT_THAT(toVector(container.findResourcesByRole({})), ElementsAre(bare));
    // Roles are matched by case, so this finds nothing. The result is still an iterator, and
    // reading from it throws.
    EXPECT_EQ(thrownBy([&] { container.findResourcesByRole(u"Thumbnail")->get(); }),
              "GVZDoesNotExistException: No more elements");
    EXPECT_EQ(container.findResourceByObjectID(u"1"), a);
    // An empty ID matches nothing, although `b` and `bare` have none. An empty HRef, by contrast,
    // is a key like others once it has been set, as the lookup of `a` below shows.
    EXPECT_EQ(container.findResourceByObjectID({}), nullptr);

    a->setHRef({});
    EXPECT_EQ(container.findResourceByHREF(u"z"), nullptr);
    EXPECT_EQ(container.findResourceByHREF({}), a);

    a->setObjectID(u"2");
    a->setRole(u"changed");
    // ID and role have changed since `a` was added. Removal must still clear the entries made
    // under the old values, or the container would go on handing out a deleted resource.
    EXPECT_EQ(container.removeResource(*a, true), nullptr);
    EXPECT_EQ(container.findResourceByObjectID(u"1"), nullptr);
    EXPECT_THAT(valuesOf(container.getResourcesByRole()), ElementsAre(bare, b));
}

TEST(ResourceContainer, KeepsEqualKeysInTheOrderOfAdditionHoweverTheKeysAlternate)
{
    // Each step adds a resource of that role and type; "-" removes the one added last, "<" the first still held.
    const std::vector<std::string> steps = {"b", "b", "a", "b", "c", "c", "-", "c", "b", "-", "-", "a", "<", "b", "b"};
    GVZResourceContainer container;
    // Serves as the model: `std::multimap` sorts by key and keeps equal keys in the order of
    // insertion, which is what both indexes have to match.
    std::multimap<std::string, GVZResource*> expected;
    std::deque<GVZResource*> held;
    for (const std::string& step : steps) {
        if (step == "-" || step == "<") {
            GVZResource* const gone = step == "-" ? held.back() : held.front();
            step == "-" ? held.pop_back() : held.pop_front();
            std::erase_if(expected, [&](const auto& entry) { return entry.second == gone; });
            container.removeResource(*gone, true);
        } else {
            // Role and type are the same text, so one expected order serves for both indexes.
            GVZResource* const added = container.addResource(resource("role='" + step + "' mime='" + step + "'"));
            expected.emplace(step, added);
            held.push_back(added);
        }
    }

    // Numbering the steps from 0, the additions left are 1, 2, 3, 4, 11, 13 and 14. By key that
    // makes 2 and 11 for `a`, then 1, 3, 13 and 14 for `b`, then 4 for `c`.
    std::vector<GVZResource*> inOrder;
    for (const auto& entry : expected)
        inOrder.push_back(entry.second);
    EXPECT_EQ(valuesOf(container.getResourcesByRole()), inOrder);
    EXPECT_EQ(valuesOf(container.getResourcesByMIME()), inOrder);
}

TEST(ResourceContainer, AReplacedResourceIsDeletedOrHandedBack)
{
    const std::string same = R"(href="h" objectId="1")";
    const auto watched = resource(same);
    ListeningOwner watcher;
    GVZResourceContainer container;

    container.addResource(resource(same))->addOwner(watcher);
    GVZResource* second = resource(same).release();
    // The new resource takes over both keys. The old one was owned and the last flag asks for
    // deletion, so there is nothing to hand back and the result is null.
    EXPECT_EQ(container.addResource(second, true, true, true), nullptr);
    EXPECT_THAT(watcher.heard, ElementsAre("deleted"));

    // Without the request for deletion, the replaced resource comes back with no owner, and the
    // caller has to free it.
    const std::unique_ptr<GVZResource> handedBack(container.addResource(watched.get(), false, true, false));
    EXPECT_EQ(handedBack.get(), second);
    EXPECT_EQ(second->owner(), nullptr);

    GVZResource* last = resource(same).release();
    // Deletion is requested again, but `watched` was added without ownership, so the container
    // returns it and leaves its lifetime to the test.
    EXPECT_EQ(container.addResource(last, true, true, true), watched.get());
    EXPECT_EQ(container.findResourceByObjectID(u"1"), last);
    EXPECT_THAT(valuesOf(container.getResourcesByRole()), ElementsAre(last));
}

TEST(ResourceContainer, AResourceThatLostItsKeysLeavesTheirHolderAlone)
{
    const std::string same = R"(href="h" objectId="1")";
    GVZResourceContainer container;
    GVZResource* holder = container.addResource(resource(same));
    GVZResource* owned = resource(same).release();
    auto watched = resource(same);
    // With the third argument false, a resource whose keys are taken does not displace the holder.
    // It is still held and listed by role and type, but lookups by HRef or ID go to the holder.
    container.addResource(owned, true, false);
    container.addResource(watched.get(), false, false);
    EXPECT_THAT(valuesOf(container.getResourcesByRole()), SizeIs(3));

    // Removal looks the resource up by HRef and finds `holder` instead, so it throws and `owned`
    // stays in the container.
    EXPECT_EQ(thrownBy([&] { container.removeResource(*owned, true); }),
              "GVZTypeMismatchException: Resource with matching HREF was found but was not the same object");
    // Deleting a watched resource takes it out of the container, and only it: the entries for the
    // same HRef and ID belong to `holder` and must stay.
    watched.reset();
    EXPECT_THAT(valuesOf(container.getResourcesByMIME()), ElementsAre(holder, owned));
    EXPECT_EQ(container.findResourceByHREF(u"h"), holder);
    EXPECT_EQ(container.findResourceByObjectID(u"1"), holder);
}

TEST(ResourceContainer, AResourceOutlivesAContainerThatWatchedIt)
{
    GVZResourceContainer owning;
    auto watching = std::make_unique<GVZResourceContainer>();
    GVZResource* shared = owning.addResource(resource(R"(href="old")"));
    watching->addResource(shared, false);
    // The container has to stop listening to `shared` as it goes, or the change of HRef below
    // would call into a destroyed object.
    watching.reset();

    shared->setHRef(u"new");
    EXPECT_EQ(owning.findResourceByHREF(u"new"), shared);
}

TEST(ResourceContainer, EveryContainerThatStillHoldsAResourceFollowsItsHRef)
{
    GVZResource shared;
    shared.setHRef(u"old");
    auto first = std::make_unique<GVZResourceContainer>();
    GVZResourceContainer second;
    GVZResourceContainer third;
    first->addResource(&shared, false);
    second.addResource(&shared, false);
    // Only the first container's registration may end here; `second` listens to the same resource
    // and must go on following it.
    first.reset();
    third.addResource(&shared, false);
    third.addResource(&shared, false);

    shared.setHRef(u"new");
    for (const GVZResourceContainer* container : {&second, &third}) {
        EXPECT_EQ(container->findResourceByHREF(u"new"), &shared);
        EXPECT_EQ(container->findResourceByHREF(u"old"), nullptr);
    }
}

TEST(ResourceContainer, GoesInTheOrderOfRolesAndPassesOverAResourceThatWentWithAnother)
{
    struct Noted : GVZResource
    {
        Noted(std::vector<std::string>& deletions, std::string called, const char16_t* role)
            : log(deletions), name(std::move(called))
        {
            setRole(role);
            setHRef(role);
        }
        // The body runs before the members are destroyed, so a keeper is noted before its
        // dependent.
        ~Noted() override { log.push_back(name); }
        std::vector<std::string>& log;
        std::string name;
        std::unique_ptr<Noted> dependent;
    };

    std::vector<std::string> deleted;
    auto keeper = std::make_unique<Noted>(deleted, "keeper", u"b");
    auto keeperLast = std::make_unique<Noted>(deleted, "last", u"d");
    keeper->dependent = std::make_unique<Noted>(deleted, "dependent", u"c");
    auto first = std::make_unique<Noted>(deleted, "first", u"a");
    {
        GVZResourceContainer container;
        container.addResource(std::move(keeperLast));
        // The pointer has to be taken before `keeper` is moved away. The container only watches
        // this one, since `keeper` owns it.
        container.addResource(keeper->dependent.get(), false);
        container.addResource(std::move(keeper));
        container.addResource(std::move(first));
    }
    // Additions ran from role `d` to `a`, deletions run from `a` to `d`. Deleting `keeper` also
    // destroys `dependent`, which is next in that order, so the container must notice and go
    // straight on to `last`.
    EXPECT_THAT(deleted, ElementsAre("first", "keeper", "dependent", "last"));
}

TEST(ResourceContainer, RemovesAWholeRole)
{
    GVZResourceContainer container;
    for (const char* attributes : {R"(role="b" href="1")", R"(role="b" href="2")", R"(role="c" href="3")"})
        container.addResource(resource(attributes));

    // Neither role is held. `d` sorts after the roles present and gives null, while `a` sorts
    // before them and gives an iterator, so a result other than null does not prove a match.
    EXPECT_EQ(container.removeResourcesByRole(u"d", false), nullptr);
    EXPECT_NE(container.removeResourcesByRole(u"a", false), nullptr);

    auto removed = container.removeResourcesByRole(u"b", false);
    EXPECT_FALSE(removed->valid());
    // The iterator has no current element until it is reset, so reading must not start before
    // this.
    removed->reset();
    GVZString hrefs;
    for (GVZResource* handedBack : each(std::move(removed)))
        hrefs.append(std::unique_ptr<GVZResource>(handedBack)->href());
    EXPECT_EQ(hrefs, u"12");

    EXPECT_EQ(container.removeResourcesByRole(u"c", true), nullptr);
    EXPECT_EQ(container.resourceCount(), 0U);
}

TEST(ResourceContainer, RemovingARolePassesOverAResourceThatWentWithAnother)
{
    struct Keeper : GVZResource
    {
        std::unique_ptr<GVZResource> dependent;
    };
    auto keeper = std::make_unique<Keeper>();
    // Both have role `b`, so deleting the keeper destroys the next resource due for removal. The
    // removal must neither touch it again nor stop before the one with HRef `3`.
    keeper->dependent = resource(R"(role="b" href="2")");
    readRoot(*keeper, R"(<e role="b" href="1"/>)");
    GVZResource* dependent = keeper->dependent.get();
    GVZResourceContainer container;
    container.addResource(std::move(keeper));
    container.addResource(dependent, false);
    container.addResource(resource(R"(role="b" href="3")"));

    EXPECT_EQ(container.removeResourcesByRole(u"b", true), nullptr);
    EXPECT_EQ(container.resourceCount(), 0U);
}

TEST(ResourceContainer, WritesATableOfContentsOrAResourceList)
{
    GVZResourceContainer container;
    container.setContainerName(u"S");
    container.addResource(resource(R"(role="descriptor" href="d")"));
    // A container that holds nothing but the descriptor writes no element at all.
    EXPECT_EQ(writtenXml(container.getSerializable(), Serialize::kDescriptor), "");

    GVZResource* parent = container.addResource(resource(R"(role="a" href="p")"));
    GVZResource* child = resource(R"(role="z" href="c")").release();
    GVZResource* gone = resource(R"(href="g")").release();
    container.addResource(child, true, true, true, parent);
    container.addResource(gone, true, true, true, parent);
    // `gone` was added under `parent`; once removed, it must leave no trace in either form of
    // output.
    container.removeResource(*gone, true);
    // The list goes by role, leaves out the descriptor and keeps the original HRefs. The child
    // stands beside its parent, not inside it.
    EXPECT_EQ(writtenXml(container.getSerializable(), Serialize::kDescriptor | Serialize::kData),
              R"(<Data:Resources><Data:Resource role="a" href="p"/><Data:Resource role="z" href="c"/>)"
              "</Data:Resources>");

    // Writing the table of contents also assigns the missing IDs and published HRefs, so it has to
    // come before the checks on IDs. The container must find the resources under the new IDs, and
    // the child must name its parent's. The descriptor keeps its plain HRef `d`.
    const std::string toc = writtenXml(container.getSerializable(), Serialize::kManifest);
    EXPECT_EQ(parent->objectID().chars(), 36U);
    EXPECT_EQ(child->parentObjectID(), parent->objectID());
    EXPECT_EQ(container.findResourceByObjectID(parent->objectID()), parent);
    EXPECT_EQ(container.findResourceByObjectID(child->objectID()), child);
    EXPECT_EQ(toc, R"(<gvz:Toc><gvz:Resource role="a" href="S\)" + parent->objectID().toUTF8() +
                       R"("/><gvz:Resource role="descriptor" href="d"/><gvz:Resource role="z" href="S\)" +
                       child->objectID().toUTF8() + R"("/></gvz:Toc>)");
}
