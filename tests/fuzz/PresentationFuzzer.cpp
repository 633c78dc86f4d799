// The input is a content presentation document. It is read and written, and the changes of its model views are copied.

#include "fuzz/Harness.h"
#include "gvz/presentation/ContentPresentationDocument.h"
#include "gvz/presentation/ContentPresentationModelViewNode.h"

#include <typeinfo>

using namespace GVZToolkit;

namespace {

void read(std::string_view text, GVZContentPresentationDocument& document)
{
    try {
        Fuzz::parses(text, document);
    } catch (const std::bad_cast&) {
        // This is how the reader refuses a part of a scene change that stands inside another kind of change.
    }
}

} // namespace

void Fuzz::run(std::string_view input)
{
    GVZContentPresentationDocument document;
    read(input, document);
    GVZContentPresentationDocument copy;
    read(written(document.documentSerializer(), Serialize::kContentPresentation), copy);

    GVZContentPresentationModelViewNode merged;
    for (const GVZContentPresentationNode* node : each(document.getNodes())) {
        if (const auto* view = dynamic_cast<const GVZContentPresentationModelViewNode*>(node)) {
            succeeds([&] { merged.insertSceneChanges(*view); });
            succeeds([&] { view->getModelSceneChanges(merged); });
        }
    }
    written(static_cast<GVZContentPresentationNode&>(merged), Serialize::kContentPresentation);
}
