/*
 * Tests sheethost from the outside: each case builds a package, runs the program on it and checks
 * standard output, standard error and the exit status. The listing goes to standard output, while
 * errors, warnings and progress go to standard error. Status 0 means success, warnings included, 1
 * a reported error or an interrupt, and 2 a mistake in the arguments. The fixture supplies the
 * folder and the runs, and listingOf() the text expected for a sheet that loads.
 */
#include "host/sheethost/Program.h"
#include "support/Drawings.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <iomanip>

namespace SheetHostTest {
namespace {

using namespace TestSupport;
using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using Layout = PackageBuilder::Layout;

constexpr char kHeading[] = "package: classic 6.00\n";
// The thumbnail gives a loading sheet a temporary file to clean up, which the fixture's destructor
// checks for.
constexpr char kDrawing[] = R"((Layer "Walls")(Thumbnail "png" 1 1 89504E47))";

std::string repeated(const std::string& text, std::size_t count)
{
    std::string result;
    while (count-- > 0)
        result += text;
    return result;
}

/// What is printed for a sheetDrawing() that ends in kDrawing.
std::string listingOf(const std::string& name, const std::string& drawing = kDrawing)
{
    std::ostringstream text;
    // The size must be printed before std::hex changes the base. The checksum is padded to eight
    // digits, so 0x1A2B appears as 00001A2B.
    text << "sheet: " << name << "\n  stream: " << name << "/page.k2d (" << drawing.size() << " bytes, crc32 "
         << std::hex << std::uppercase << std::setfill('0') << std::setw(8)
         << crc32_z(0, reinterpret_cast<const Bytef*>(drawing.data()), drawing.size())
         << ")\n  layer: Walls\n  load: complete\n";
    return text.str();
}

struct SheetHost : testing::Test
{
    // Runs after each test while `folder` still exists, as members are destroyed after this body.
    // So each test also proves that its runs left no temporary file behind.
    ~SheetHost() override { EXPECT_THAT(folder.temporaryFiles(), IsEmpty()); }

    // The file name is the same each time, so one test can write package after package and the
    // returned path stays the same.
    std::string write(const std::string& bytes) const { return folder.write("package", bytes).name().toUTF8(); }

    // No password is passed, which makes Program remove GVZ_PASSWORD from the environment.
    Outcome run(std::vector<std::string> arguments) const { return Program(folder, std::move(arguments)).wait(); }

    Outcome runOn(const PackageBuilder& package, const std::optional<std::string>& password = {}) const
    {
        return Program(folder, {write(package.bytes())}, password).wait();
    }

    static void expectSuccess(const Outcome& outcome, const testing::Matcher<std::string>& out)
    {
        // A plain string converts to a matcher for equality, so a caller that passes one compares
        // the whole output.
        EXPECT_THAT(outcome.out, out);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.status, 0);
    }

    /// Status 1 and a single error line.
    static void expectError(const Outcome& outcome, const std::string& where, const std::string& what)
    {
        EXPECT_THAT(outcome.err, AllOf(StartsWith("error: " + where + ": "), HasSubstr(what)));
        EXPECT_EQ(std::ranges::count(outcome.err, '\n'), 1);
        EXPECT_EQ(outcome.status, 1);
    }

    TempFolder folder;
};

TEST_F(SheetHost, ListsTheSample)
{
    // The listing is compared as a whole, so a line that is added, lost or moved fails the test,
    // and so does a change of indentation. Two spaces mark each level, as with the handle below
    // its door.
    expectSuccess(run({SAMPLE_PACKAGE}), R"(package: classic 6.00
bookmark: Plans
  bookmark: Ground floor
  bookmark: Roof
sheet: Ground floor
  paper: 841 x 594 mm
  property: Scale = 1:100
  font: ground\sans.ef_ (86 bytes, crc32 F0B9C33A)
  stream: ground\page.k2d (337 bytes, crc32 22365FFA)
  stream: ground\review.k2d (50 bytes, crc32 840CFC3A)
  image: ground\site.pbm (103 bytes, crc32 3E4FFE73)
  layer: Walls
  layer: Doors
  layer: Notes
  view: Entrance
  view: Slipway
  object: Door
    object: Handle
  object: Outer walls
  markup: Check clearance
  load: complete
sheet: Roof
  paper: 420 x 297 mm
  property: Pitch = 35°
  property: Scale = 1:200
  stream: roof\page.k2d (134 bytes, crc32 F0AA3053)
  layer: Rafters
  view: Ridge
  load: complete
section: Structure (com.brenmoor.gvz.eTavik)
)");
}

TEST_F(SheetHost, HandsTheSceneThePlainBytesOfEachLayout)
{
    // The password has a letter outside ASCII, so its encoding has to survive the way through the
    // environment. Only the protected GVZX sheet carries a suffix on its MIME type; the protected
    // classic one is declared like a plain one.
    const struct
    {
        Layout layout;
        std::optional<std::string> password;
        std::string mimeSuffix;
        std::string heading;
    } cases[] = {
        {Layout::kClassic, {}, "", kHeading},
        {Layout::kClassic, "sésame", "", kHeading},
        {Layout::kGVZX, {}, "", "package: gvzx 7.00\n"},
        {Layout::kGVZX, "sésame", "-p", "package: gvzx 7.00\n"},
    };
    // The layer that the listing names stands at the very end, behind the long noise, so it shows
    // up only if the stream is read to its end. The size and checksum in the listing are those of
    // the plain bytes, so one wrongly decrypted byte would show.
    const std::string drawing = kPasswordProbe + noisyText(100'000) + kDrawing;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.heading + row.password.value_or(""));
        PackageBuilder package(row.layout);
        package.section(sheetDrawing("a", drawing, "", row.mimeSuffix));
        if (row.password)
            package.password(*row.password);
        expectSuccess(runOn(package, row.password), row.heading + listingOf("a", drawing));
        if (!row.password)
            continue;

        // write() is called here for the path it returns. The order in which the arguments are
        // evaluated does not matter, since runOn() writes its own package before it starts the
        // program.
        expectError(runOn(package), write(""), "needs a password; set GVZ_PASSWORD");
        const Outcome wrong = runOn(package, "guess");
        expectError(wrong, write(""), "GVZ_PASSWORD does not open");
        // A rejected password must not be repeated in either output.
        EXPECT_THAT(wrong.out + wrong.err, Not(HasSubstr("guess")));
    }
}

TEST_F(SheetHost, ADamagedSheetFailsAlone)
{
    const auto package = [] {
        return PackageBuilder()
            .compression(Compression::kStored)
            .section(sheetDrawing("a", kDrawing))
            .section(sheetDrawing("b", "(Layer \"intact\")"))
            .section(sheetDrawing("c", kDrawing));
    };
    std::string flipped = package().bytes();
    // Flipping the lowest bit turns the "i" into an "h". The length stays the same, so only the
    // entry's checksum can tell that the text has changed.
    flipped[flipped.find("intact")] ^= 1;

    const struct
    {
        std::string bytes;
        // The first descriptor breaks off on its second line, and the error has to name that line.
        std::string error;
    } cases[] = {
        {package().add("b/descriptor.xml", "<Page>\n<Resources></Page>").bytes(), "mismatched tag [line: 2]"},
        {package().without("b/descriptor.xml").bytes(), "b/descriptor.xml"},
        {package().without("b/page.k2d").bytes(), "cannot read b/page.k2d"},
        {flipped, "cannot read b/page.k2d"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.error);
        const Outcome outcome = run({write(row.bytes)});
        // The sheets before and after the damaged one are listed in full, yet the run as a whole
        // still ends with status 1.
        EXPECT_EQ(outcome.out, kHeading + listingOf("a") + "sheet: b\n  load: failed\n" + listingOf("c"));
        expectError(outcome, "sheet \"b\"", row.error);
    }
}

TEST_F(SheetHost, APackageOpensWithoutPresentationsThatCannotBeRead)
{
    // The manifest refers to an entry that the package does not have. The sheet loads regardless,
    // and the problem is reported for the package rather than for the sheet.
    const Outcome outcome =
        runOn(PackageBuilder().section(sheetDrawing("a", kDrawing)).manifestChildren("<Presentations href='p.xml'/>"));
    EXPECT_EQ(outcome.out, kHeading + listingOf("a"));
    expectError(outcome, "package", "cannot read its presentations: The package has no entry \"p.xml\"");
}

TEST_F(SheetHost, ReadsTheDescriptorsOfKnownTypesOnly)
{
    // `named` tells whether the listing has a line for the section, and `fails` whether its
    // descriptor causes an error. The same broken text is an error for the two known types but
    // goes unnoticed for the unknown one, whose section is still listed.
    const struct
    {
        std::string type;
        std::string descriptor;
        bool named;
        bool fails;
    } cases[] = {
        {"com.brenmoor.gvz.eTavik", "<broken", true, true},
        {"com.brenmoor.gvz.eTavik", "", true, false},
        {"org.example.unknown", "<broken", true, false},
        {"com.brenmoor.gvz.eVarnGlobal", "<broken", false, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type + row.descriptor);
        const Outcome outcome = runOn(PackageBuilder()
                                          .section({.type = row.type, .name = "other", .descriptor = row.descriptor})
                                          .section(sheetDrawing("a", kDrawing)));
        // The sheet's listing is the same in each case, whatever becomes of the other section.
        EXPECT_EQ(outcome.out, kHeading + (row.named ? "section: other (" + row.type + ")\n" : "") + listingOf("a"));
        if (row.fails)
            expectError(outcome, "section \"other\"", "descriptor");
        else
            expectSuccess(outcome, testing::_);
    }
}

TEST_F(SheetHost, ReportsObjectsThatCannotBeRead)
{
    // The role decides which reader gets the broken entry "o", and so which message appears. The
    // sheet itself loads completely either way.
    const std::pair<std::string, std::string> cases[] = {{"object definition", "cannot read its objects"},
                                                         {"markup object definition", "cannot read its markups"}};
    for (const auto& [role, error] : cases) {
        const std::string listed =
            "<Resources><Resource role='" + role + "' href='o' parentObjectId='page'/></Resources>";
        const Outcome outcome =
            runOn(PackageBuilder().section(sheetDrawing("a", kDrawing, listed)).add("o", "<broken"));
        EXPECT_EQ(outcome.out, kHeading + listingOf("a"));
        expectError(outcome, "sheet \"a\"", error);
    }
}

TEST_F(SheetHost, AWarningIsNoError)
{
    // A newer minor version, 6.50 against the renderer's 6.01, only draws a warning and leaves the
    // status at 0. A newer major version, 7.00, is an error.
    const Outcome newer = runOn(PackageBuilder().section(sheetDrawing("a", "(K2D V06.50)")));
    EXPECT_EQ(newer.err,
              "warning: sheet \"a\": a/page.k2d: the stream is newer than the renderer (K2Dv6.50 > 06.01)\n");
    EXPECT_EQ(newer.status, 0);

    expectError(runOn(PackageBuilder().section(sheetDrawing("a", "(K2D V07.00)"))), "sheet \"a\"", "K2Dv7.00");
}

TEST_F(SheetHost, RefusesWhatIsNoPackage)
{
    const std::string whole = PackageBuilder().section(sheetDrawing("a", kDrawing)).bytes();
    // A zip archive keeps its directory at the end, so the first half of a package has lost it.
    // The last case is a sound archive that holds nothing a package needs.
    for (const std::string& bytes : {std::string(), std::string("This is only a letter."),
                                     whole.substr(0, whole.size() / 2), zipArchive({{"a.txt", "a"}})}) {
        const std::string path = write(bytes);
        const Outcome outcome = run({path});
        EXPECT_EQ(outcome.out, "");
        expectError(outcome, path, "");
    }
    // After "--" a leading hyphen belongs to a file name, so this is a package that cannot be
    // opened, with status 1, and not an unknown option, with status 2.
    expectError(run({"--", "-missing.gvz"}), "-missing.gvz", "");
}

TEST_F(SheetHost, RefusesAPackageNameThatNoTextCanName)
{
    // Read as text, the Latin-1 name would name the file whose name is the same letters in UTF-8.
    folder.write("caf\xC3\xA9.gvz", PackageBuilder().section(sheetDrawing("other", kDrawing)).bytes());
    // The byte E9 followed by a dot is not valid UTF-8, so the argument has no reading as text.
    folder.write("caf\xE9.gvz", PackageBuilder().section(sheetDrawing("a", kDrawing)).bytes());
    const Outcome outcome = run({(folder.path() / "caf\xE9.gvz").string()});
    EXPECT_EQ(outcome.out, "");
    EXPECT_THAT(outcome.err, AllOf(StartsWith("error: "), HasSubstr("UTF-8"), HasSubstr("\nusage: ")));
    // A name that cannot be read counts as a mistake in the arguments, hence 2 and the usage text,
    // although the file exists.
    EXPECT_EQ(outcome.status, 2);
}

TEST_F(SheetHost, ExplainsItsUsage)
{
    expectSuccess(run({"--help"}), AllOf(StartsWith("usage: sheethost"), HasSubstr("GVZ_PASSWORD")));

    // Too few or too many names, an unknown option, a --set without its value, without "=" or
    // without a package, and a hyphenated name without "--" before it. In the last row the second
    // "--" is a name itself, as the first has already ended the options.
    const std::vector<std::string> mistakes[] = {
        {},
        {"a", "b"},
        {"--password=secret", "a"},
        {"a", "--set"},
        {"--set", "view", "a"},
        {"--set", "view=a"},
        {"-a.gvz"},
        {"--", "a", "--", "b"},
    };
    for (const auto& arguments : mistakes) {
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.out, "");
        // The unknown option carries a value that must not be echoed in the error.
        EXPECT_THAT(outcome.err, AllOf(StartsWith("error: "), HasSubstr("\nusage: "), Not(HasSubstr("secret"))));
        EXPECT_EQ(outcome.status, 2);
    }
}

TEST_F(SheetHost, HandsParametersToEachLoadedSheetAndRunsNoCommand)
{
    const std::string drawing = std::string(R"((Layer "Doors")(Layer "Notes"))") + kDrawing;
    const std::string package =
        write(PackageBuilder().section(sheetDrawing("a", drawing)).section(sheetDrawing("b", drawing)).bytes());
    // This file would appear if the command parameter were run instead of just being listed.
    const std::filesystem::path proof = folder.path() / "proof";
    const std::string command = "touch " + proof.string();
    // The view's whole numbers come back with six decimals, and switching off one layer comes back
    // as an expression: all layers, but not Doors.
    const std::string ending = "  load: complete\n  command: " + command +
                               "\n  state: view=1.000000,2.000000,3.000000,4.000000"
                               "\n  state: layersexpression=*,\\!Doors\n";

    // Options are accepted before and after the package name. The ending has to stand right before
    // sheet b and again at the end of the output, which shows that both sheets got the parameters.
    expectSuccess(run({"--set", "view=1,2,3,4", "--set", "command=" + command, package, "--set", "layersoff=Doors"}),
                  AllOf(HasSubstr(ending + "sheet: b\n"), EndsWith(ending)));
    EXPECT_FALSE(std::filesystem::exists(proof));
}

TEST_F(SheetHost, EscapesWhatCouldForgeALineOrSteerATerminal)
{
    // The reference &#10; puts a real line break into the name, which would start a line of its
    // own if printed raw. U+009B is a control character that can open a terminal sequence.
    const std::string properties =
        "<Properties><Property name='a&#10;load' value='Größe &#x1F3E0;&#x9B;'/></Properties>";
    // ESC, DEL and the encoded lone surrogate D800 come out as visible escapes, while ordinary
    // text such as "Größe" and the emoji stays as it is.
    expectSuccess(
        runOn(PackageBuilder().section(sheetDrawing("a", "(Layer \"\x1B[2J\x7F\xED\xA0\x80\")", properties))),
        AllOf(HasSubstr("  property: a\\x0Aload = Größe 🏠\\x9B\n"), HasSubstr("  layer: \\x1B[2J\\x7F\\uD800\n")));
}

TEST_F(SheetHost, IndentsADeepTreeOnlySoFar)
{
    constexpr std::size_t kDepth = 100'000;
    // There is one more level than lines expected, because the outermost bookmark is only a
    // container and is not listed.
    const std::string bookmarks = repeated("<Bookmark name='b'>", kDepth + 1) + repeated("</Bookmark>", kDepth + 1);
    const Outcome outcome = runOn(PackageBuilder().section({.type = "com.brenmoor.gvz.eVarnGlobal",
                                                            .name = "global",
                                                            .descriptor = "<Global>" + bookmarks + "</Global>"}));

    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(std::ranges::count(outcome.out, '\n'), 1 + kDepth);
    // At two spaces a level, the indent stops growing at 64, which is level 32. Growing all the
    // way, 100,000 lines would hold about 10 GB of spaces. The line break in front makes the count
    // of spaces exact.
    EXPECT_TRUE(outcome.out.ends_with('\n' + std::string(64, ' ') + "bookmark: b\n"));
}

TEST_F(SheetHost, ShowsProgressOnATerminalAndAbortsOnAnInterrupt)
{
    // Leading slashes give one entry many names, and so a small package a load of minutes.
    std::string resources;
    for (std::size_t slashes = 1; slashes <= 2000; ++slashes) {
        resources += "<GraphicResource role='2d streaming graphics' mime='application/x-k2d' size='1000000' href='" +
                     std::string(slashes, '/') + "slow/page.k2d'/>";
    }
    // Each node takes 16 bytes, so the entry holds about 4 MB, and 2,000 names for it amount to
    // some 8 GB to read. Repetition lets it compress well.
    const std::string drawing = kDrawing + repeated("(Node 1 0 0 1 1)", 250'000);
    const std::string package =
        write(PackageBuilder()
                  .section(sheetDrawing("slow", drawing, "<Resources>" + resources + "</Resources>"))
                  .section(sheetDrawing("never", kDrawing))
                  .bytes());

    Terminal terminal;
    Program program(folder, {package}, {}, terminal.device());
    // Waiting for the first percentage makes sure that the interrupt arrives during the load and
    // not before it.
    ASSERT_THAT(terminal.readUntil("%"), StartsWith("\rloading: "));
    program.interrupt();
    // The progress line is erased before the error is written. The terminal turns the program's
    // line break into "\r\n".
    EXPECT_THAT(terminal.readUntil("\n"), EndsWith("%\r\x1B[Kerror: interrupted\r\n"));

    const Outcome outcome = program.wait();
    // The sheet after the aborted one is not even started, and no progress has strayed into
    // standard output.
    EXPECT_EQ(outcome.out, std::string(kHeading) + "sheet: slow\n  load: aborted\n");
    EXPECT_EQ(outcome.status, 1);
}

} // namespace
} // namespace SheetHostTest
