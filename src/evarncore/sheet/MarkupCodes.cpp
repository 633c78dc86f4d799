/*
 * Turns the text of a markup's type and status properties into the codes of MarkupCodes, with
 * kOtherType and kUnknownStatus for names that it does not list.
 */
#include "evarncore/sheet/MarkupCodes.h"

#include "evarncore/Internal.h"
#include "objectframework/PropertiesCollector.h"

namespace {

MarkupCodes::Type typeNamed(const GVZString& name)
{
    if (name == u"Stamp")
        return MarkupCodes::kStamp;
    if (name == u"Custom Symbol")
        return MarkupCodes::kCustomSymbol;
    return name == u"Cloud" ? MarkupCodes::kCloud : MarkupCodes::kOtherType;
}

MarkupCodes::Status statusNamed(const GVZString& name)
{
    // This is a status of its own, unlike a missing one: it gives 1 and not 0, which is enough to
    // make a markup of no listed type a cloud.
    if (name == u"<None>")
        return MarkupCodes::kNone;
    if (name == u"For Review")
        return MarkupCodes::kForReview;
    if (name == u"Question")
        return MarkupCodes::kQuestion;
    return name == u"Done" ? MarkupCodes::kDone : MarkupCodes::kUnknownStatus;
}

} // namespace

MarkupCodes MarkupCodes::of(Observable& markup)
{
    ObservableUtility::PropertiesCollector collector;
    ObservableUtility().getProperties(&markup, &collector);

    MarkupCodes codes;
    bool typeFound = false;
    bool statusFound = false;
    for (const GVZProperty& property : collector.getProperties()) {
        if (typeFound && statusFound)
            break;
        if (property.name() == u"_MarkupType") {
            typeFound = true;
            // An empty value counts as found, but leaves the default code in place.
            if (!property.value().empty())
                codes.type = typeNamed(property.value());
        } else if (property.name() == u"Status") {
            statusFound = true;
            if (!property.value().empty())
                codes.status = statusNamed(property.value());
        }
    }
    // A markup with the status "Done" and no type becomes kCloud, so hasFill() holds for it; with
    // an unlisted status it stays kOtherType.
    if (codes.type == kOtherType && codes.status != kUnknownStatus)
        codes.type = kCloud;
    return codes;
}
