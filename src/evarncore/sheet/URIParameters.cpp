/*
 * Turns the sheet's view and layers into key=value texts and carries out such texts, given as a
 * list or through a stream. Saving writes what getInitialURIParameters gathers, and loading hands
 * the list it reads to executeURLParameters, so both directions share the keys view and
 * layersexpression; the other keys are only understood on the way in. The order of a list matters,
 * because a named view silences the plain views that come after it.
 */
#include "evarncore/messages/SectionMessages.h"
#include "evarncore/requests/ParameterList.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"

namespace {
constexpr std::u16string_view kNamedView = u"namedview";
constexpr std::u16string_view kView = u"view";
constexpr std::u16string_view kLayersExpression = u"layersexpression";
constexpr std::u16string_view kLayersOff = u"layersoff";
constexpr std::u16string_view kLayersOn = u"layerson";
constexpr std::u16string_view kCommand = u"command";
} // namespace

HRESULT ZrEVarnSectionImp::getInitialURIParameters(std::vector<GVZString>* parameters)
{
    return answer(parameters, [&] {
        std::vector<GVZString> list;
        // A getter that fails or yields an empty text leaves its parameter out. Only running out
        // of memory ends the whole list, so that it does not pass for a sheet without that
        // setting.
        const auto add = [&](std::u16string_view key, HRESULT (ZrEVarnSectionImp::*getter)(BSTR*)) {
            CComBSTR value;
            const HRESULT result = (this->*getter)(value.put());
            if (result == E_OUTOFMEMORY)
                throw ComError(result);
            if (SUCCEEDED(result) && !value.empty())
                list.push_back(GVZString(key) + u"=" + value.view());
        };
        add(kView, &ZrEVarnSectionImp::getViewString);
        add(kLayersExpression, &ZrEVarnSectionImp::getLayersExpression);
        return list;
    });
}

HRESULT ZrEVarnSectionImp::executeURLParameters(const std::vector<GVZString>* parameters)
{
    if (!parameters)
        return E_INVALIDARG;
    bool hasNamedView = false;
    for (const GVZString& text : *parameters) {
        // Stays S_OK when the handler throws, so the loop goes on, whereas a failure that is
        // returned ends it and leaves the later parameters unexecuted.
        HRESULT result = S_OK;
        const HRESULT thrown = guarded([&] {
            result = _executeParameter(text.view(), hasNamedView);
            return S_OK;
        });
        // What a handler throws is its own affair and does not keep the other parameters from being executed.
        if (thrown == E_OUTOFMEMORY)
            return thrown;
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT ZrEVarnSectionImp::_executeParameter(std::u16string_view text, bool& hasNamedView)
{
    const auto parameter = ParameterList::split(text);
    if (!parameter)
        return S_OK;
    const auto& [key, value] = *parameter;
    if (key == kNamedView) {
        hasNamedView = true;
        // Only the part before the first comma names the view: "Plan,2" sets "Plan". Without a
        // comma find gives npos, and substr takes the whole value.
        return _setViewString(value.substr(0, value.find(u',')));
    }
    if (key == kView)
        return hasNamedView ? S_OK : _setViewString(value);
    if (key == kLayersExpression)
        return _applyLayersExpression(CComBSTR(value).get());
    if (key == kLayersOff || key == kLayersOn)
        return _addLayersExpression(CComBSTR(value).get(), {.off = key == kLayersOff});
    if (key == kCommand)
        dispatch(ExecuteCommandMessage(CComBSTR(value).get()));
    return S_OK;
}

HRESULT ZrEVarnSectionImp::saveURIParameters(GVZOutputStream* stream)
{
    if (!stream)
        return E_INVALIDARG;
    return guarded([&] {
        std::vector<GVZString> list;
        throwIfFailed(getInitialURIParameters(&list));
        return ParameterList::write(list, *stream) ? S_OK : E_FAIL;
    });
}

HRESULT ZrEVarnSectionImp::loadURIParameters(GVZInputStream* stream)
{
    if (!stream)
        return E_INVALIDARG;
    return guarded([&] {
        const auto list = ParameterList::read(*stream);
        // The list is read whole before anything is executed, so an unreadable stream leaves the
        // sheet as it was.
        return list ? executeURLParameters(&*list) : E_FAIL;
    });
}
