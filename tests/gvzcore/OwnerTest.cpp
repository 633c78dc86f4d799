#include "gvzcore/Owner.h"

#include <gtest/gtest.h>

#include <memory>

using namespace GVZCore;

namespace {

struct Thing : GVZOwnable
{
    ~Thing() override { _notifyOwnersOfDeletion(); }
};

struct Holder : GVZOwner
{
    void notifyOwnerChanged(IGVZOwnable&) override { heard += "changed "; }
    void notifyOwnableDeletion(IGVZOwnable& thing) override
    {
        heard += "deleted ";
        thing.removeOwner(*this);
    }
    std::string heard;
};

TEST(Owner, EveryOwnerButThePrimaryOneHearsOfTheDeletion)
{
    Holder first, second, watcher, gone;
    auto* thing = new Thing;
    thing->own(first);
    thing->own(first);
    thing->addOwner(second);
    thing->own(second);
    thing->addOwner(second);
    thing->addOwner(watcher);
    thing->addOwner(watcher);
    thing->addOwner(gone);
    EXPECT_FALSE(thing->removeOwner(second));

    releaseOwnable(gone, thing);
    releaseOwnable(second, thing);
    EXPECT_EQ(first.heard, "changed deleted ");
    EXPECT_EQ(watcher.heard, "deleted ");
    EXPECT_EQ(second.heard + gone.heard, "");
}

TEST(Owner, OnlyThePrimaryOwnerDisownsAndStaysOnUnlessForgotten)
{
    for (const bool forget : {false, true}) {
        Holder owner, stranger;
        auto thing = std::make_unique<Thing>();
        thing->own(owner);
        EXPECT_FALSE(thing->disown(stranger, forget));
        EXPECT_TRUE(thing->disown(owner, forget));
        EXPECT_EQ(thing->owner(), nullptr);
        thing.reset();
        EXPECT_EQ(owner.heard, forget ? "changed " : "changed deleted ");
        EXPECT_EQ(stranger.heard, "");
    }
}

} // namespace
