// The input is a K2D stream, in which a part named "zlib" or "lz" becomes a compressed run. A scene reads it whole, and
// another in small pieces.

#include "fuzz/Harness.h"
#include "fuzz/Parts.h"
#include "gvz/package/Resource.h"
#include "host/pageobjects/PageObjectClasses.h"
#include "k2dtoolkit/ClassFactory.h"
#include "k2dtoolkit/Matrix.h"
#include "k2dtoolkit/Runs.h"
#include "platform/com/Activation.h"
#include "renderer/Scene.h"
#include "renderer/SceneContents.h"
#include "support/ScriptedResource.h"

namespace {

// Headings fall away and only the texts are joined, with nothing between them: "a\n--- x\nb" gives
// "ab". The option "dictionary" matters to a zlib run alone.
std::string streamOf(const Fuzz::Parts& parts)
{
    using namespace TestSupport;
    constexpr int kVersion = 600;
    std::string bytes(parts.preamble);
    for (const Fuzz::Part& part : parts.list) {
        if (part.name == "zlib")
            bytes += "(Compressed zlib)" + zlibRun(part.text, part.has("dictionary")) + '}';
        else if (part.name == "lz")
            bytes += "(Compressed lz)" + lzRun(part.text, kVersion) + '}';
        else
            bytes += part.text;
    }
    return bytes;
}

/// How many layers, views, links and nodes the stream puts into a scene.
std::array<std::size_t, 4> readInPieces(const std::string& bytes, std::size_t piece)
{
    // The graphic is given this object by reference, so it is declared first and destroyed after
    // the graphic.
    TestSupport::ScriptedResource resource;
    resource.bytes = bytes;
    resource.piece = piece;
    CComPtr<IZrResource> graphic;
    throwIfFailed(createInstance(CLSID_ZrGraphicResource, graphic));
    throwIfFailed(
        graphic->put_PackageResource(CComVariant::byReference(static_cast<GVZToolkit::GVZResource*>(&resource))));

    CComPtr<IZrCollection> bag;
    throwIfFailed(createInstance(CLSID_ZrCollection, bag));
    bag->put_Keyed(VARIANT_TRUE);
    KT_Class_Factory factory;
    // The scene gets bare pointers to the bag and the factory. Both stand above it so that they
    // outlive it.
    EVarnScene scene(bag.get(), &factory);
    throwIfFailed(scene.Create());
    scene.BeginPage();
    std::uint32_t number = 0;
    const HRESULT result = scene.AddK2d(graphic.as<IZrGraphicResource>().get(), &number, nullptr);
    // The comparison is with S_OK itself, so another success code is a finding too.
    Fuzz::require(result == S_OK, "no opcode fails a load");
    scene.EndPage();
    scene.ScreenToK2d(EVarnPoint{1, 1});
    scene.GetUnitsAdjoint();

    const EVarnSceneContents contents = scene.Inspect();
    // With no stream recorded, at(0) throws, and that exception leaves run() as a finding.
    Fuzz::require(contents.streams.at(0).size == bytes.size(), "the stream is read to its end");
    return {contents.layers.size(), contents.views.size(), contents.links.size(), contents.nodes.size()};
}

} // namespace

void Fuzz::run(std::string_view input)
{
    const Host::PageObjectClasses classes;
    const std::string bytes = streamOf(Parts(input));
    // The second piece size runs from 1 to 7 and cannot be zero: 20 bytes give 1 + 6 = 7, and an
    // empty stream gives 1. What is compared is the four counts, not the contents of layers or
    // nodes.
    require(readInPieces(bytes, bytes.size()) == readInPieces(bytes, 1 + bytes.size() % 7),
            "the size of the pieces makes no difference");
}
