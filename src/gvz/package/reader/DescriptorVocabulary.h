#pragma once

#include "gvz/package/Attributes.h"
#include "gvz/package/Resource.h"
#include "gvz/package/reader/TypedDescriptorReader.h"

#include <span>
#include <string_view>
#include <type_traits>

// How a typed descriptor reader states what its documents hold. Only the sources of those readers need this.
namespace GVZToolkit {

/// An attribute of the root element.
struct tAttributeRule
{
    std::string_view name;
    std::uint32_t flag;
    void (*provide)(GVZTypedDescriptorReader& reader, const char* value);
};

/// An element that is whole with its start tag.
struct tElementRule
{
    std::string_view name;
    std::uint32_t flag;
    void (*provide)(GVZTypedDescriptorReader& reader, const char** attributes);
};

/// An element of the "Resources" list, which is built at its start and provided at its end.
struct tResourceRule
{
    std::string_view name;
    std::uint32_t flag;
    std::unique_ptr<GVZResource> (*build)(GVZXMLElementBuilder& builder, const char** attributes,
                                          GVZPackageReader* packageReader);
    void (*provide)(GVZTypedDescriptorReader& reader, std::unique_ptr<GVZResource> resource);
};

struct tDescriptorVocabulary
{
    std::string_view root;
    Prefixes prefixes;
    std::span<const tAttributeRule> rootAttributes;
    /// Children of the root, beside the two lists.
    std::span<const tElementRule> elements{};
    /// The item of the "Properties" list, with the flag of that list.
    tElementRule property;
    std::uint32_t resourcesFlag;
    std::span<const tResourceRule> resources;
    // What a resource may hold beside properties.
    bool relationships = false;
    bool coordinateSystems = false;
};

/// The functions that rules point to, each made from the operations that it calls.
namespace Rule {

/// The provide operation `Slot` of a typed reader.
template <auto Slot>
struct Provider;

template <class Reader, class Provided, Provided (Reader::*Slot)(Provided)>
struct Provider<Slot>
{
    using Item = Provided;

    static void provide(GVZTypedDescriptorReader& typed, Item item)
    {
        auto& reader = static_cast<Reader&>(typed);
        if (Reader* filter = reader.filter())
            item = (filter->*Slot)(std::move(item));
        (reader.*Slot)(std::move(item));
    }
};

template <auto Slot>
void text(GVZTypedDescriptorReader& reader, const char* value)
{
    Provider<Slot>::provide(reader, value);
}

template <auto Slot>
void number(GVZTypedDescriptorReader& reader, const char* value)
{
    Provider<Slot>::provide(reader, GVZString::StringToDouble(value));
}

template <auto Build, auto Slot>
void element(GVZTypedDescriptorReader& reader, const char** attributes)
{
    Provider<Slot>::provide(reader, (reader.elementBuilder().*Build)(attributes));
}

template <auto Slot>
constexpr tElementRule property(std::uint32_t flag)
{
    return {"Property", flag, element<&GVZXMLElementBuilder::buildProperty, Slot>};
}

/// Builds a plain resource, or a section content resource where the role turns out to be "content definition".
std::unique_ptr<GVZResource> buildByRole(GVZXMLElementBuilder& builder, const char** attributes,
                                         GVZPackageReader* packageReader);

/// `Build` makes the class that `Slot` takes. It is an operation of the element builder, or buildByRole().
template <auto Build, auto Slot>
constexpr tResourceRule resource(std::string_view name, std::uint32_t flag)
{
    using Resource = typename Provider<Slot>::Item::element_type;
    return {name, flag,
            [](GVZXMLElementBuilder& builder, const char** attributes, GVZPackageReader* packageReader) {
                std::unique_ptr<Resource> built = std::invoke(Build, builder, attributes, packageReader);
                return std::unique_ptr<GVZResource>(std::move(built));
            },
            [](GVZTypedDescriptorReader& reader, std::unique_ptr<GVZResource> built) {
                Provider<Slot>::provide(reader, std::unique_ptr<Resource>(static_cast<Resource*>(built.release())));
            }};
}

} // namespace Rule

} // namespace GVZToolkit
