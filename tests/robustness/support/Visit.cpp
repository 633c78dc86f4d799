/*
 * Puts a fixed series of questions to a viewer and keeps the replies as text, so that a disturbed
 * visit can be compared with an undisturbed one. Each question goes through record(), which gives
 * it a fresh Words and a second try, and files the outcome under "subject: question". The order
 * matters: the packaged thumbnail is read before the sheet is loaded, and the questions that
 * change the sheet come after those that just read it. The test's own work runs under Bookkeeping,
 * while the calls being tested run outside it.
 */
#include "robustness/support/Visit.h"

#include "evarncore/K2DObservableCacheImpl.h"
#include "gvz/package/Role.h"
#include "gvz/package/Section.h"
#include "gvzcore/ansi/NumberText.h"
#include "objectframework/InstanceTree.h"
#include "objectframework/ObservableFactory.h"
#include "objectframework/PropertiesCollector.h"
#include "pageobjects/Collection.h"
#include "pageobjects/Link.h"
#include "pageobjects/Paper.h"
#include "robustness/support/Packages.h"
#include "support/Files.h"

#include <algorithm>

namespace Robustness {

using namespace GVZCore;
using namespace ObjectFramework;
using Host::Sheet;

namespace {

/// Gathers the words of one answer.
class Words
{
public:
    // The arguments are evaluated before Bookkeeping starts, so a call such as sheet.layerNames()
    // inside say(...) is still open to an injected failure; just the gathering of the text is
    // shielded.
    void operator()(const auto&... words)
    {
        const Bookkeeping own;
        (add(words), ...);
    }

    const std::string& text() const noexcept { return m_text; }

private:
    // Reduces a word to text. Numbers, bools among them, are written through fixedText with 2 as
    // its precision, and boxes and lists go back through operator() piece by piece. std::ref
    // matters for lists, as for_each would otherwise fill a copy. The space after each word keeps
    // "1" "23" apart from "12" "3", and lets an empty word leave a trace.
    template <class Word>
    void add(const Word& word)
    {
        if constexpr (std::is_arithmetic_v<Word>)
            add(fixedText(static_cast<double>(word), 2));
        else if constexpr (std::is_same_v<Word, EVarnBox>)
            (*this)(word.lower.x, word.lower.y, word.upper.x, word.upper.y);
        else if constexpr (std::is_same_v<Word, Sheet::Texts>)
            std::ranges::for_each(word, std::ref(*this));
        else
            m_text += GVZString(word).toUTF8() + ' ';
    }

    std::string m_text;
};

/// Notes what `ask` says under the name of the question. False when that threw both times.
bool record(Answers& answers, std::string_view subject, std::string_view question, auto ask)
{
    // Words is new on each attempt, so what a failed one had already said is dropped. `answered`
    // is set after `ask` returns, and the second attempt overwrites the empty entry of the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Words say;
        bool answered = false;
        ignoringFailure([&] {
            ask(say);
            answered = true;
        });
        const Bookkeeping own;
        answers[std::string(subject) + ": " + std::string(question)] =
            answered ? std::optional(say.text()) : std::nullopt;
        if (answered)
            return true;
    }
    return false;
}

std::string nameOf(const Sheet& sheet)
{
    // The name is part of the key of each answer, so fetching it must not fail.
    const Bookkeeping own;
    return sheet.section().getToolkitSection()->name().toUTF8();
}

// Turns a getter with an out parameter and a result code into a plain value. T has to be named by
// the caller, and a failing code becomes an exception, which record() notes as an error.
template <class T, class Object>
T got(Object& object, auto getter)
{
    T value{};
    throwIfFailed((object.*getter)(&value));
    return value;
}

void sayProperties(Observable* observable, Words& say)
{
    ObservableUtility::PropertiesCollector collector;
    ObservableUtility().getProperties(observable, &collector);
    for (const GVZToolkit::GVZProperty& property : collector.getProperties())
        say(property.name(), property.value());
}

// "page" is the id that Packages.cpp gives a sheet's drawing, so node 1 of sheet "a" is looked up
// under "apage". The result can be null.
Observable* observableAt(Sheet& sheet, std::int32_t node)
{
    return sheet.section().getObservableCache()->findByNode(sheet.section().getToolkitSection()->name() + u"page",
                                                            node);
}

void sayObjects(Sheet& sheet, Words& say)
{
    sheet.walkObjects(std::ref(say));
    // In the test packages these are the nodes of the door, the handle and the pump.
    for (const std::int32_t node : {1, 2, 3})
        sayProperties(observableAt(sheet, node), say);
}

void sayPresentation(Sheet& sheet, Words& say)
{
    // "P" is the id of the presentation that content() in Packages.cpp writes.
    const auto tree = ObservableFactory::InstanceTreeBuilder::Build(sheet.section().getToolkitSection(),
                                                                    GVZToolkit::Role::kContentDefinition, u"P", {},
                                                                    sheet.section().getObservableCache());
    // No tree makes an empty answer, not an error. If the undisturbed visit did get a tree, the
    // empty text then counts as wrong.
    if (!tree)
        return;
    Host::walkOutline(*tree, std::ref(say));
    for (const auto& [observable, value] : tree->getObservables())
        sayProperties(observable, say);
}

// Fonts are absent here because sayFonts() has to tell a missing one from a wrong one.
void sayScene(Sheet& sheet, Words& say)
{
    const EVarnSceneContents scene = sheet.contents();
    for (const auto* graphics : {&scene.streams, &scene.images}) {
        for (const auto& graphic : *graphics)
            say(graphic.href, graphic.size, graphic.crc32, graphic.passedOver, graphic.visible);
    }
    for (const auto& layer : scene.layers)
        say(layer.name, layer.visible);
    for (const auto& view : scene.views)
        say(view.name, view.paper);
    for (const auto& link : scene.links)
        say(link.address);
    for (const auto& node : scene.nodes)
        say(node.id, node.k2d);
    say(scene.currentView.paper, scene.pageEnded);
}

void sayFonts(Sheet& sheet, Words& say)
{
    const EVarnSceneContents scene = sheet.contents();
    for (const auto& font : scene.fonts)
        say(font.canonicalName, font.size, font.crc32);
    // Without this the answer would be empty and count as wrong, although a font that is left out
    // is an allowed outcome. Throwing makes it an error. Testing for an empty list is enough while
    // a sheet of the test packages has at most one font.
    if (scene.fonts.empty() &&
        sheet.section().getToolkitSection()->findResourcesByRole(GVZToolkit::Role::kFont)->valid())
        throw GVZDoesNotExistException(u"A font that cannot be read is left out, and does not fail the load");
}

void sayThumbnail(Sheet& sheet, Words& say)
{
    const auto path = got<GVZString>(sheet.section(), &ZrSection::getThumbnailFile);
    // A sheet without a thumbnail answers with nothing, which is no error.
    if (path.empty())
        return;
    const auto width = got<std::uint32_t>(sheet.section(), &ZrSection::getThumbnailWidth);
    // Reading the file back is the test's own work; the two getters above stay open to failure.
    const Bookkeeping own;
    say(TestSupport::readFile(path.toUTF8()), width);
}

void sayDrawnThumbnail(Sheet& sheet, Words& say, const Answers& answers)
{
    sayThumbnail(sheet, say);
    const Bookkeeping own;
    // Once the sheet is loaded, the packaged picture stands for a drawn one that could not be
    // written, so an equal text is turned into an error. If the packaged thumbnail got no answer,
    // value_or compares the text with itself and throws as well, since the two cannot be told
    // apart. at() relies on visitSheet() having asked that question first.
    if (!say.text().empty() && say.text() == answers.at(nameOf(sheet) + ": packaged thumbnail").value_or(say.text()))
        throw GVZIOException(u"A drawing's thumbnail that cannot be written leaves the package's in its place");
}

void sayStateAfterRequests(Sheet& sheet, Words& say)
{
    // "Outer walls" is a layer that everyOpcode() draws. The requests alter the sheet, so this
    // question has to follow "state", which wants it as loaded.
    const Sheet::Texts requests = {u"view=1.5,2.25,30.5,40", u"layersoff=Outer walls"};
    throwIfFailed(sheet.section().executeURLParameters(&requests));
    say(sheet.state());
}

void sayNodesAfterRequests(Sheet& sheet, Words& say)
{
    ZrEVarnSection& section = sheet.section();
    throwIfFailed(section.buildInstanceTrees());
    throwIfFailed(section.setMarkupVisible(true));
    throwIfFailed(section.setMarkupStatusDisplay(true));
    // The door is on node 1 and the pump on node 3, and a package may have one, both or neither,
    // hence the test for null.
    for (const std::int32_t node : {1, 3}) {
        if (Observable* observable = observableAt(sheet, node))
            throwIfFailed(section.highlightObservable(observable));
    }
    const EVarnSceneContents scene = sheet.contents();
    for (const auto& node : scene.nodes)
        say(node.highlighted, node.markStatus);
}

/// The links and colours as the sheet highlights its links and stops, and as each paper colour after that puts right
/// the links that were shown or hidden behind its back.
void sayHighlightedLinks(Sheet& sheet, Words& say)
{
    ZrEVarnSection& section = sheet.section();
    // Said four times in all, so the answer covers each step and not just the end. The colour mode
    // is cast because Words takes numbers, not enumerations.
    const auto sayScene = [&] {
        const EVarnSceneContents scene = sheet.contents();
        for (const auto& link : scene.links)
            say(link.address, link.shown);
        say(static_cast<int>(scene.colorMode), scene.colorSwaps.size());
    };
    const auto paperAfterShowingLinks = [&](bool shown) {
        CComPtr<IDispatch> links;
        throwIfFailed(section.getLinks(links.put()));
        // Shows or hides the links through their own objects, past the section, which then gets
        // the chance to put them right when the paper colour is set.
        for (const auto& link : itemsOf<IZrPageLink>(links.as<IZrCollection>().get()))
            throwIfFailed(shown ? link->Show() : link->Hide());
        throwIfFailed(section.setPaperColor(RGB(0, 0, 0), true, 0));
        sayScene();
    };
    // Gives both attempts the same start, whatever an earlier question or a broken-off first
    // attempt did to the links.
    throwIfFailed(section.showLinks(false));
    throwIfFailed(section.highlightLinks(true));
    sayScene();
    paperAfterShowingLinks(false);
    throwIfFailed(section.highlightLinks(false));
    sayScene();
    paperAfterShowingLinks(true);
}

void sayExtractedDrawing(Sheet& sheet, Words& say)
{
    // This is the href that Section::add() in Packages.cpp forms, such as "a/page".
    const GVZString href = sheet.section().getToolkitSection()->name() + u"/page";
    GVZString path;
    throwIfFailed(sheet.section().extractResourceToTempFile(&href, &path));
    const Bookkeeping own;
    say(std::filesystem::file_size(path.toUTF8()));
    // The extracted file is the caller's to delete. One left behind could show up among the
    // temporary files that holdings() in Sweep.h counts.
    std::filesystem::remove(path.toUTF8());
}

/// A failure that only reaches the sheet's problems counts as reported.
void refuseIfTroubled(Sheet& sheet)
{
    const auto problems = sheet.problems().take();
    // Problems of a lower severity pass, as just errors make the question fail.
    if (std::ranges::count(problems, Host::Problem::Severity::kError, &Host::Problem::severity) > 0)
        throw ComError(E_FAIL);
}

void visitSheet(Sheet& sheet, Answers& answers)
{
    const std::string name = nameOf(sheet);
    // Has to come before the load: sayDrawnThumbnail() compares with this answer to see whether
    // the drawing has replaced the picture.
    record(answers, name, "packaged thumbnail", [&](Words& say) { sayThumbnail(sheet, say); });
    const bool loaded = record(answers, name, "load", [&](Words&) { throwIfFailed(sheet.load()); });
    // When both attempts to load fail, the questions below get no entry at all. wrongAnswers()
    // does not mind, since it goes through the answers that are there.
    if (loaded) {
        askLoadedSheet(sheet, answers);
        record(answers, name, "thumbnail", [&](Words& say) { sayDrawnThumbnail(sheet, say, answers); });
        record(answers, name, "state after requests", [&](Words& say) { sayStateAfterRequests(sheet, say); });
        record(answers, name, "nodes after requests", [&](Words& say) { sayNodesAfterRequests(sheet, say); });
        record(answers, name, "highlighted links", [&](Words& say) { sayHighlightedLinks(sheet, say); });
        record(answers, name, "extracted drawing", [&](Words& say) { sayExtractedDrawing(sheet, say); });
    }
}

} // namespace

// Asks nothing that needs the drawing to be loaded. The questions have the same keys before and
// after a load, so with one map for both the later answers replace the earlier ones.
void askSheet(Sheet& sheet, Answers& answers)
{
    ZrEVarnSection& section = sheet.section();
    const std::string name = nameOf(sheet);
    record(answers, name, "facts", [&](Words& say) {
        say(got<GVZString>(section, &ZrSection::getTitle), got<double>(section, &ZrSection::getPlotOrder));
        CComPtr<IZrPaper> paper;
        throwIfFailed(section.getPaper(paper.put()));
        double width = 0;
        double height = 0;
        throwIfFailed(paper->GetSize(&width, &height));
        say(width, height);
    });
    record(answers, name, "objects", [&](Words& say) { sayObjects(sheet, say); });
    record(answers, name, "markups", [&](Words& say) { sheet.walkMarkups(std::ref(say)); });
    record(answers, name, "presentation", [&](Words& say) { sayPresentation(sheet, say); });
}

void askLoadedSheet(Sheet& sheet, Answers& answers)
{
    askSheet(sheet, answers);
    const std::string name = nameOf(sheet);
    record(answers, name, "scene", [&](Words& say) { sayScene(sheet, say); });
    record(answers, name, "fonts", [&](Words& say) { sayFonts(sheet, say); });
    record(answers, name, "layers", [&](Words& say) { say(sheet.layerNames()); });
    record(answers, name, "visible and hidden layers", [&](Words& say) {
        for (const auto getter : {&ZrEVarnSection::getVisibleLayers, &ZrEVarnSection::getHiddenLayers}) {
            // A new string for each getter, so that the second does not write over one that still
            // owns its text.
            CComBSTR names;
            throwIfFailed((sheet.section().*getter)(names.put()));
            say(names.view());
        }
    });
    record(answers, name, "views", [&](Words& say) { say(sheet.viewNames()); });
    record(answers, name, "state", [&](Words& say) { say(sheet.state()); });
    record(answers, name, "properties", [&](Words& say) {
        for (const auto& [property, value] : sheet.properties())
            say(property, value);
    });
}

Answers visit(const GVZFile& package)
{
    Answers answers;
    std::optional<Host::Viewer> viewer;
    const bool opened = record(answers, "package", "sections", [&](Words& say) {
        // Opening is part of the question, so a failure in it is tried again too. If the first
        // attempt got as far as a viewer, emplace destroys that one before it makes the next.
        viewer.emplace(package, kPassword);
        for (const Host::Viewer::Entry& entry : viewer->entries()) {
            if (!entry.failure.empty())
                throw ComError(E_FAIL);
            // An entry need not have a sheet, but its name is still part of the answer.
            if (entry.sheet)
                refuseIfTroubled(*entry.sheet);
            say(entry.section()->name());
        }
    });
    // After a failure the viewer may be empty, so nothing below may touch it.
    if (opened) {
        record(answers, "package", "bookmarks", [&](Words& say) { viewer->walkBookmarks(std::ref(say)); });
        for (Sheet& sheet : viewer->sheets())
            visitSheet(sheet, answers);
    }
    // The viewer is destroyed on the way out, so the package is closed by the time the caller
    // counts what is left open.
    return answers;
}

bool isComplete(const Answers& answers)
{
    // A question that was skipped has no entry to find here, but in a visit that happens after
    // "sections" or "load" has failed, and that one's empty entry gives false.
    return std::ranges::all_of(answers, [](const auto& entry) { return entry.second.has_value(); });
}

std::string wrongAnswers(const Answers& answers, const Answers& right)
{
    std::string lines;
    for (const auto& [question, answer] : answers) {
        // An error passes, and an answer that differs makes a line such as "a: views: 'x' instead
        // of 'y'". at() throws for a question that `right` lacks, so `right` should come from a
        // complete visit to the same package.
        if (answer && answer != right.at(question))
            lines += question + ": '" + *answer + "' instead of '" + right.at(question).value_or("") + "'\n";
    }
    return lines;
}

} // namespace Robustness
