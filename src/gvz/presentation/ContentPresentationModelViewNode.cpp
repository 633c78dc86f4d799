/*
 * Records the changes of a 3D scene in order, plays them back into another scene, and reads and
 * writes them as a ModelViewNode element. Changes come in through notify(), or as copies through
 * insertSceneChanges(); both run _preProcessHandler() before record(), so that an instance is
 * opened or closed ahead of the change that needs it. getModelSceneChanges() goes the other way:
 * pseudo handlers become calls on the target again, and other changes are cloned and passed to its
 * notify(). The instance to reopen is carried from one change to the next until close() forgets
 * it.
 */
#include "gvz/presentation/ContentPresentationModelViewNode.h"

#include "gvz/package/Attributes.h"
#include "gvz/presentation/ModelSceneChanges.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

namespace {

// The default argument is evaluated where copyOf() is called, so the exception names the caller's
// location and not this helper's.
std::unique_ptr<GVZModelSceneChangeHandler> copyOf(const GVZModelSceneChangeHandler& change,
                                                   const std::source_location& where = std::source_location::current())
{
    auto copy = change.clone();
    if (!copy)
        throw GVZMemoryException(kHandlerAllocationFailed, where);
    return copy;
}

void replayOptions(const tInstanceOptions& options, GVZModelScene& target)
{
    // An option that was not set is left out, so the target keeps its own value for it. The
    // variation index marks "not set" by a negative number: -1 is skipped, while 0 is passed on.
    if (options.visible)
        target.setVisibility(*options.visible);
    if (options.transparent)
        target.setTransparency(*options.transparent);
    if (options.geometricVariation >= 0)
        target.setGeometricVariationIndex(options.geometricVariation);
}

/// Repeats the operation that made a change; false for a change that no operation makes.
bool replayOperation(const GVZModelScene::_K3DXMLPseudoHandler& change, GVZModelScene& target)
{
    if (const auto* camera = dynamic_cast<const GVZModelScene::_K3DCamera*>(&change)) {
        target.setCamera(*camera, camera->smoothTransition());
    } else if (const auto* instance = dynamic_cast<const GVZModelScene::_K3DInstance*>(&change)) {
        if (instance->opens()) // the target closes its instances itself
            target.setCurrentInstanceID(instance->id());
    } else if (const auto* lock = dynamic_cast<const GVZModelScene::_K3DAttributeLock*>(&change)) {
        if (lock->locks())
            target.lockAttribute(lock->kind());
        else
            target.unlockAttribute(lock->kind());
    } else if (const auto* options = dynamic_cast<const GVZModelScene::_K3DInstanceOptions*>(&change)) {
        replayOptions(options->options(), target);
    } else if (const auto* display = dynamic_cast<const GVZModelScene::_K3DDisplayMode*>(&change)) {
        target.setDisplayMode(display->mode());
    } else {
        return false;
    }
    return true;
}

} // namespace

void GVZContentPresentationModelViewNode::getModelSceneChanges(GVZModelScene& target) const
{
    target.open();
    // By position, since the target may be this very node.
    for (std::size_t i = 0, count = changes().size(); i < count; ++i) {
        const GVZModelSceneChangeHandler& change = *changes()[i];
        if (const auto* pseudo = dynamic_cast<const _K3DXMLPseudoHandler*>(&change)) {
            if (!replayOperation(*pseudo, target))
                throw GVZTypeMismatchException(
                    u"An unknown specialized handler class made it's way onto the change stack.");
            continue;
        }
        auto copy = copyOf(change);
        // The pointer is taken before the copy is moved from, because the callback below needs it
        // when the unique_ptr here is already empty.
        auto* handler = dynamic_cast<BBaseOpcodeHandler*>(copy.get());
        if (!handler)
            throw GVZTypeMismatchException(u"An unknown handler class made it's way onto the change stack.");
        handOver(std::move(copy), [&](auto*) { target.notify(handler, 0); });
    }
    target.close();
}

void GVZContentPresentationModelViewNode::insertSceneChanges(const GVZContentPresentationModelViewNode& other)
{
    // Flags are merged by bitwise or, so none is lost: 1 here and 4 in the other give 5.
    setResetFlags(other.resetFlags() | resetFlags());
    close();
    // By position, since the other may be this very node.
    for (std::size_t i = 0, count = other.changes().size(); i < count; ++i) {
        handOver(copyOf(*other.changes()[i]), [this](GVZModelSceneChangeHandler* copy) {
            // The copy goes through the same steps as in notify(), so the instance rules hold for
            // merged changes too.
            _preProcessHandler(*copy);
            record(*copy);
        });
    }
}

void GVZContentPresentationModelViewNode::notify(BBaseOpcodeHandler* handler, std::uint64_t /*argument*/)
{
    auto* change = dynamic_cast<GVZModelSceneChangeHandler*>(handler);
    if (!change)
        throw GVZTypeMismatchException(u"Bad handler observed - this handler cannot modify the scene.");
    if (change->recorded())
        return;
    _preProcessHandler(*change);
    record(*change);
}

void GVZContentPresentationModelViewNode::close()
{
    // Without this, a change that arrives after close() would reopen an instance from before it.
    m_instanceToReopen.reset();
    GVZModelScene::close();
}

void GVZContentPresentationModelViewNode::_preProcessHandler(const GVZModelSceneChangeHandler& change)
{
    // Three cases, tested in this order. With instance A open, a camera change closes A and
    // remembers it; a transparency change then reopens A; a second one finds A open and is
    // recorded directly. An explicit instance change in between drops the memory of A.
    if (dynamic_cast<const _K3DInstance*>(&change)) {
        m_instanceToReopen.reset();
    } else if (change.appliesToInstance()) {
        // The exchange empties the memory before the instance is opened, so one interruption leads
        // to one reopening.
        if (const auto id = std::exchange(m_instanceToReopen, std::nullopt))
            openInstance(*id);
        if (!instanceOpen())
            throw GVZIllegalStateException(u"There is no currently instance to receive this change");
    } else if (instanceOpen()) {
        closeInstance();
        // Stored after closeInstance(), since an instance change that came through this method on
        // the way would reset it.
        m_instanceToReopen = currentInstanceID();
    }
}

void GVZContentPresentationModelViewNode::parseAttributeList(const char** list)
{
    GVZContentPresentationReferenceNode::parseAttributeList(list);
    const Attributes attributes(list, kNoPrefixes);
    if (const auto flags = attributes.find("resetFlags"))
        setResetFlags(GVZString::StringToBits32(*flags));
    // The parser hands on declarations as attributes. Those of the author's prefixes are kept, since the node's user
    // attributes are written under them; one that declares nothing has no use.
    for (const auto [name, uri] : attributes) {
        if (const auto prefix = declaredPrefix(name); !prefix.empty() && !uri.empty())
            addNamespace(GVZString(prefix), GVZString(uri));
    }
}

void GVZContentPresentationModelViewNode::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kContentPresentation)) {
        GVZContentPresentationReferenceNode::serializeXML(serializer, flags);
        return;
    }
    // With kElementOpen set, the caller has started the element and will end it, and this method
    // adds its part to it.
    const bool ownTags = !(flags & Serialize::kElementOpen);
    if (ownTags)
        serializer.startElement(u"ModelViewNode");
    for (const auto& [prefix, declared] : m_namespaces)
        serializer.addAttribute(prefix, declared.uri(), Prefix::kXMLNS);
    if (m_resetFlags != 0)
        serializer.addAttribute(u"resetFlags", static_cast<int>(m_resetFlags));
    // Attributes have to be written before the first child element, so the base class, which adds
    // more of them, comes ahead of the property URIs and the scene. The added flag stops it from
    // starting an element of its own.
    GVZContentPresentationReferenceNode::serializeXML(serializer, flags | Serialize::kElementOpen);
    serializePropertyReferenceURIs(serializer);
    GVZModelScene::serializeXML(serializer, flags);
    if (ownTags)
        serializer.endElement();
}

} // namespace GVZToolkit
