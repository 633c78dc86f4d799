#include "Fixtures.h"
#include "gvz/package/Entity.h"
#include "gvz/package/Instance.h"

#include <deque>

namespace ObjectFramework {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(ObservableTest, TheOrderIsAStrictWeakOneWithLegacyInstancesLast)
{
    // Text order runs against address order, and the ids differ in length.
    const char16_t* const ids[] = {u"zz", u"m", u"aa", u"", u"", u"aa"};
    GVZEntity elements[std::size(ids)];
    GVZInstance instances[std::size(ids)];
    GVZDefinedObjectInstance defined[] = {GVZDefinedObjectInstance(1), GVZDefinedObjectInstance(2)};

    // Each with a name for what it stands for.
    std::vector<std::pair<std::unique_ptr<Observable>, GVZString>> all;
    for (int copy = 0; copy < 2; ++copy) {
        for (std::size_t i = 0; i < std::size(ids); ++i) {
            elements[i].setId(ids[i]);
            instances[i].setId(ids[i]);
            const GVZString name = *ids[i] ? ids[i] : GVZString(std::to_string(i));
            all.emplace_back(std::make_unique<ObservableContentElement>(nullptr, &elements[i]), u"element " + name);
            all.emplace_back(std::make_unique<ObservableInstanceSurrogate>(&instances[i]), u"instance " + name);
        }
        all.emplace_back(std::make_unique<ObservableLegacyInstance>(&defined[0], u"R"), u"legacy 1");
        all.emplace_back(std::make_unique<ObservableLegacyStoredInstance>(&defined[1], nullptr, u"Q"), u"legacy 2");
        all.emplace_back(std::make_unique<Observable>(), u"plain");
        all.emplace_back(std::make_unique<ObservableGraphics>(u"R"), copy ? u"graphics" : u"other graphics");
    }

    // An order is a strict weak one exactly when it agrees with the number of items below each.
    const auto rank = [&](const Observable& observable) {
        return std::ranges::count_if(all, [&](const auto& other) { return *other.first < observable; });
    };
    for (const auto& [a, nameA] : all) {
        for (const auto& [b, nameB] : all) {
            SCOPED_TRACE((nameA + u" against " + nameB).toUTF8());
            EXPECT_EQ(*a < *b, rank(*a) < rank(*b));
            EXPECT_EQ(rank(*a) == rank(*b), nameA == nameB);
            if (nameB.view().starts_with(u"legacy") && !nameA.view().starts_with(u"legacy")) {
                EXPECT_TRUE(*a < *b);
            }
        }
    }
}

TEST(PropertiesCollectorTest, KeepsRepeatsAndIndexesTheFirst)
{
    ObservableUtility::PropertiesCollector collector;
    for (GVZProperty given : {GVZProperty(u"n", u"1", u"c"), GVZProperty(u"n", u"2"), GVZProperty(u"n", u"3", u"c")})
        collector.add(&given);

    ASSERT_EQ(collector.getProperties().size(), 3U);
    EXPECT_EQ(collector.getProperties()[2].value(), u"3");
    EXPECT_EQ(collector.getIndex(),
              (ObservableUtility::PropertiesCollector::Index{{u"", {{u"n", 1}}}, {u"c", {{u"n", 0}}}}));
}

class ObservableCacheTest : public testing::Test
{
protected:
    Observable* add(const GVZString& id, int node, const GVZString& resource = u"R")
    {
        GVZInstance& instance = instances.emplace_back();
        instance.setId(id);
        instance.setNode(node);
        return ObservableFactory::InstanceBuilder::Build(&instance, nullptr, resource, &cache).get();
    }

    NodeCache cache;
    std::deque<GVZInstance> instances; // goes first: a cache that is destroyed reads no model
};

TEST_F(ObservableCacheTest, TheFirstOfEquivalentsAnswers)
{
    Observable* first = add(u"same", 1);
    Observable* equivalent = add(u"same", 2);
    Observable* sameNode = add(u"other", 1);

    EXPECT_EQ(cache.findObservable(equivalent), first);
    EXPECT_EQ(cache.findObservable(sameNode), sameNode);
    EXPECT_EQ(cache.find(u"1"), first);
    EXPECT_EQ(cache.find(u"2"), equivalent);
    EXPECT_EQ(cache.find(u"0"), nullptr);
    EXPECT_EQ(cache.find(u"3"), nullptr);
}

TEST_F(ObservableCacheTest, EquivalentsThatComeAfterOthersStillTakeOverInTheOrderOfAddition)
{
    Observable* first = add(u"same", 1);
    Observable* greater = add(u"other", 1); // after the others by id, equivalent to them by node
    Observable* second = add(u"same", 1);
    Observable* third = add(u"same", 1);

    EXPECT_EQ(cache.findObservable(third), first);
    EXPECT_EQ(cache.find(u"1"), first);
    InstanceTreeNode().setObservable(first);
    EXPECT_EQ(cache.findObservable(third), second);
    EXPECT_EQ(cache.find(u"1"), greater);
    InstanceTreeNode().setObservable(greater);
    EXPECT_EQ(cache.find(u"1"), second);
}

TEST_F(ObservableCacheTest, ChangedTokensMoveToTheirNewPlace)
{
    Observable* settled = add(u"a", 1, u"M");
    Observable* moving = add(u"b", 1, u"pending");
    Token update({}, u"A");
    cache.updateToken(&update);

    EXPECT_EQ(cache.find(u"1", u"A"), moving);
    EXPECT_EQ(cache.find(u"1", u"M"), settled);
    EXPECT_EQ(cache.find(u"1", u"pending"), nullptr);

    InstanceTreeNode().setObservable(moving);
    EXPECT_EQ(cache.find(u"1", u"A"), nullptr);
}

TEST_F(ObservableCacheTest, ATokenThatSomeoneElseDeletesIsDropped)
{
    add(u"a", 1);
    ObservableToken* token = cache.getTokenMap().begin()->first;
    GVZOwner thief;
    token->own(thief);
    delete token;
    EXPECT_THAT(cache.getTokenMap(), IsEmpty());

    Token stranger(u"1", u"R");
    EXPECT_EQ(TestSupport::thrownBy([&] { cache.notifyOwnableDeletion(stranger); }),
              "GVZUnexpectedException: Unexpected ownable deletion.");
}

/// Can tell no tokens until it is ready.
class LateCache : public NodeCache
{
public:
    bool ready = false;

protected:
    void _makeToken(Observable* observable, ObservableToken::Provider* provider) override
    {
        if (ready)
            NodeCache::_makeToken(observable, provider);
    }
};

TEST(ObservableCacheTokens, TokensThatCouldNotBeToldAreMadeLaterForEachThatCanHaveThem)
{
    std::deque<GVZInstance> instances;
    LateCache cache;
    const auto add = [&](int node, const GVZString& resource) {
        GVZInstance& instance = instances.emplace_back();
        instance.setId(GVZString(std::to_string(node)));
        instance.setNode(node);
        return ObservableFactory::InstanceBuilder::Build(&instance, nullptr, resource, &cache).get();
    };
    Observable* first = add(1, u"R");
    add(2, u"unknown");
    Observable* last = add(3, u"R");
    EXPECT_EQ(cache.find(u"1"), nullptr);

    cache.ready = true;
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(TestSupport::thrownBy([&] { cache.makeMissingTokens(); }), "GVZUnexpectedException: No tokens");
        EXPECT_EQ(cache.find(u"1"), first);
        EXPECT_EQ(cache.find(u"3"), last);
        EXPECT_EQ(cache.getTokenMap().size(), 2U) << "an observable with tokens gets no more";
    }
}

/// Gives each observable three tokens: its node, and the node plus 10 and plus 20.
class ThreeTokenCache : public NodeCache
{
protected:
    void _makeToken(Observable* observable, ObservableToken::Provider* provider) override
    {
        const GVZString& resource = dynamic_cast<ObservableGraphics&>(*observable).resourceID();
        ObservableUtility::GraphicsIDCollector nodes;
        ObservableUtility().getGraphicsIDs(observable, &nodes, nullptr);
        for (const std::uint32_t step : {0, 10, 20})
            provider->add(
                std::make_unique<Token>(GVZString(std::to_string(nodes.getGraphicsIDs().at(0) + step)), resource));
    }
};

/// Notes the instance that it stood for when it is deleted.
class NotedInstance : public ObservableInstance
{
public:
    NotedInstance(GVZInstance& instance, std::vector<const GVZInstance*>& deleted)
        : ObservableInstance(&instance, nullptr, u"R"), m_deleted(deleted)
    {}
    ~NotedInstance() override
    {
        _notifyOwnersOfDeletion();
        m_deleted.push_back(item());
    }

private:
    std::vector<const GVZInstance*>& m_deleted;
};

TEST(ObservableCacheTokens, EachTokenOfAnObservableFindsItUntilItOrTheObservableGoes)
{
    std::deque<GVZInstance> instances;
    ThreeTokenCache cache;
    const auto add = [&](const GVZString& id, int node, const GVZString& resource) {
        GVZInstance& instance = instances.emplace_back();
        instance.setId(id);
        instance.setNode(node);
        return ObservableFactory::InstanceBuilder::Build(&instance, nullptr, resource, &cache).get();
    };
    Observable* a = add(u"a", 1, u"pending");
    Observable* b = add(u"b", 2, u"R");

    // Someone else deletes the tokens of `a` from the middle and then the first, leaving the last.
    GVZOwner thief;
    for (const char16_t* node : {u"11", u"1"}) {
        Token key(node, u"pending");
        const auto held = cache.getTokenMap().find(&key);
        ASSERT_NE(held, cache.getTokenMap().end());
        held->first->own(thief);
        delete held->first;
    }
    EXPECT_EQ(cache.find(u"21", u"pending"), a);
    EXPECT_EQ(cache.find(u"1", u"pending"), nullptr);
    EXPECT_EQ(cache.getTokenMap().size(), 4U);

    // The token that is left still moves with a change.
    Token update({}, u"A");
    cache.updateToken(&update);
    EXPECT_EQ(cache.find(u"21", u"A"), a);

    InstanceTreeNode().setObservable(a);
    EXPECT_EQ(cache.find(u"21", u"A"), nullptr);
    for (const char16_t* node : {u"2", u"12", u"22"})
        EXPECT_EQ(cache.find(node, u"R"), b);
    EXPECT_EQ(cache.getTokenMap().size(), 3U);
}

TEST(ObservableCacheTokens, TheCacheDeletesWhatItStillHoldsInTheOrderOfAddition)
{
    std::deque<GVZInstance> instances;
    std::vector<const GVZInstance*> deleted;
    {
        NodeCache cache;
        std::vector<Observable*> added;
        const auto add = [&] {
            GVZInstance& instance = instances.emplace_back();
            instance.setId(GVZString(std::to_string(instances.size())));
            instance.setNode(static_cast<std::int32_t>(instances.size()));
            added.push_back(&cache.adopt(std::make_unique<NotedInstance>(instance, deleted)));
        };
        for (int i = 0; i < 4; ++i)
            add();
        // The middle one, the first and the last leave; what comes after them must still go last.
        for (const std::size_t gone : {2, 0, 3})
            InstanceTreeNode().setObservable(added[gone]);
        EXPECT_THAT(deleted, ElementsAre(&instances[2], &instances[0], &instances[3]));
        deleted.clear();
        add();
        add();
    }
    EXPECT_THAT(deleted, ElementsAre(&instances[1], &instances[4], &instances[5]));
}

} // namespace
} // namespace ObjectFramework
