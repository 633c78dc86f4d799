#include "evarncore/module/EVarnCoreModule.h"
#include "gvz/package/Section.h"
#include "robustness/support/Sweep.h"
#include "support/Settings.h"
#include "support/Xml.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <locale>
#include <thread>

namespace Robustness {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// While it lives, the C and the C++ locale of the process write 1234.5 as "1.234,5".
class DecimalCommaLocale
{
public:
    DecimalCommaLocale()
    {
        const std::string command = "localedef -i de_DE -f ISO-8859-1 '" + (m_folder.path() / kName).string() + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("failed: " + command);
        setenv("LOCPATH", m_folder.path().c_str(), 1);
        // Not std::locale(kName): with LOCPATH set, the C library leaks a block in making that.
        std::locale::global(std::locale(std::locale::classic(), new Punctuation));
        std::setlocale(LC_ALL, kName);
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
    ~DecimalCommaLocale()
    {
        std::locale::global(std::locale::classic());
        unsetenv("LOCPATH");
    }

private:
    struct Punctuation : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    static constexpr char kName[] = "comma";

    TestSupport::TempFolder m_folder;
};

std::string writtenDescriptor(const PackageOnDisk& package)
{
    Host::Viewer viewer(package.file(), kPassword);
    return TestSupport::writtenXml(*viewer.sheets().front().section().getToolkitSection(),
                                   GVZToolkit::Serialize::kDescriptor);
}

TEST(HostProcess, NumbersReadAndWriteTheSameUnderADecimalComma)
{
    const PackageOnDisk package(largePackage(/*sheets=*/1, /*bulk=*/0));
    const DecimalCommaLocale locale;
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');

    const Answers answers = visit(package.file());
    EXPECT_EQ(answers, package.right());
    EXPECT_THAT(*answers.at("0: facts"), HasSubstr("1.50 841.50 594.25"));
    EXPECT_THAT(*answers.at("0: scene"), HasSubstr("Main entrance 10.50 5.00 30.00 20.25"));
    EXPECT_THAT(*answers.at("0: state after requests"), HasSubstr("view=1.5"));
    EXPECT_THAT(writtenDescriptor(package),
                testing::AllOf(HasSubstr(R"(plotOrder="1.5")"), HasSubstr(R"(width="841.5" height="594.25")"),
                               HasSubstr(R"(extents="0 0 22.5 17.5")")));
}

TEST(HostProcess, AThousandCyclesLeaveNothingBehind)
{
    const PackageOnDisk package(drawingPackage());
    for (int cycle = 0; cycle < 1000; ++cycle) {
        Host::Viewer viewer(package.file(), kPassword);
        Host::Sheet& sheet = viewer.sheets().front();
        // The package's thumbnail makes one temporary file, and the drawing's a second.
        GVZCore::GVZString packaged;
        GVZCore::GVZString drawn;
        ASSERT_EQ(sheet.section().getThumbnailFile(&packaged), S_OK);
        ASSERT_EQ(sheet.load(), S_OK) << "cycle " << cycle;
        ASSERT_EQ(sheet.section().getThumbnailFile(&drawn), S_OK);
        ASSERT_FALSE(packaged.empty() || drawn == packaged);
    }
    EXPECT_EQ(package.faultsOf({}), "");
}

/// Registers the component in a process of its own, once `arrange` has made it the host's, and expects that result.
void expectRegistration(HRESULT wanted, const std::function<void()>& arrange)
{
    const auto registering = [&] {
        arrange();
        _exit(DllRegisterServer() == wanted ? EXIT_SUCCESS : EXIT_FAILURE);
    };
    EXPECT_EXIT(registering(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

void expectRegisteredUnderUmaskZero(const fs::path& settings)
{
    expectRegistration(S_OK, [&] {
        umask(0);
        setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    });
}

TEST(HostProcess, NobodyElseCanChangeTheRegistryUnderAHostsUmaskOfZero)
{
    // The registry names the library that a load opens to write crash dumps.
    const TestSupport::TempFolder folder;
    const fs::path settings = folder.path() / "settings";
    fs::create_directories(settings / "shared/evarncore"); // which others may enter
    expectRegisteredUnderUmaskZero(settings / "shared");
    expectRegisteredUnderUmaskZero(settings / "own");
    for (const fs::path& made : {settings / "own", settings / "own/evarncore", settings / "own/evarncore/registry",
                                 settings / "shared/evarncore/registry"}) {
        const auto forOthers = fs::status(made).permissions() & (fs::perms::group_all | fs::perms::others_all);
        EXPECT_EQ(static_cast<int>(forOthers), 0) << made;
    }
}

TEST(HostProcess, AHomeThatIsNoFolderGivesNoRegistryInTheWorkingFolder)
{
    for (const char* home : {"", "home"}) {
        const TestSupport::TempFolder working;
        expectRegistration(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), [&] {
            unsetenv("XDG_CONFIG_HOME");
            setenv("HOME", home, 1);
            fs::current_path(working.path());
        });
        EXPECT_FALSE(fs::exists(working.path() / home / ".config")) << '"' << home << '"';
    }
}

/// Problems that a host which uses its standard descriptors meanwhile may find in a sheet that it opens and loads.
enum SheetProblem : int
{
    kWrongThumbnail = 1,
    kFailedLoad = 2,
    kWrongAnswers = 4,
};

/// The problems of the first sheet, and its packaged thumbnail as the host reads it from the file.
int problemsOfASheetBeside(const std::function<void()>& hostsInputAndOutput, const PackageOnDisk& package,
                           std::string& thumbnail)
{
    Host::Viewer viewer(package.file(), kPassword);
    Host::Sheet& sheet = viewer.sheets().front();
    GVZCore::GVZString path;
    const bool hasThumbnail = sheet.section().getThumbnailFile(&path) == S_OK;
    hostsInputAndOutput();
    const std::string shown = hasThumbnail ? TestSupport::readFile(path.toUTF8()) : "";
    const bool loaded = sheet.load() == S_OK; // which replaces the thumbnail with one of the drawing
    hostsInputAndOutput();
    Answers answers;
    askLoadedSheet(sheet, answers);

    const int problems = (shown.empty() || (!thumbnail.empty() && shown != thumbnail) ? kWrongThumbnail : 0) |
                         (loaded ? 0 : kFailedLoad) |
                         (isComplete(answers) && wrongAnswers(answers, package.right()).empty() ? 0 : kWrongAnswers);
    thumbnail = shown;
    return problems;
}

TEST(HostProcess, AHostThatHasClosedItsStandardDescriptorsReachesNoFileOfOursThroughThem)
{
    const PackageOnDisk package(drawingPackage());
    const auto readAndWrite = [] {
        std::array<char, 4096> input{};
        std::ignore = read(STDIN_FILENO, input.data(), input.size());
        constexpr std::string_view kLine = "the host's own line\n";
        for (const int output : {STDOUT_FILENO, STDERR_FILENO})
            std::ignore = write(output, kLine.data(), kLine.size());
    };
    std::string thumbnail;
    ASSERT_EQ(problemsOfASheetBeside([] {}, package, thumbnail), 0);

    const auto closedBeforehand = [&] {
        for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            close(standard);
        _exit(problemsOfASheetBeside(readAndWrite, package, thumbnail));
    };
    EXPECT_EXIT(closedBeforehand(), testing::ExitedWithCode(0), "");
}

/// The number under which the process has the file open, other than `besides`; -1 when it has none.
int descriptorOf(const fs::path& file, int besides)
{
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code closedMeanwhile;
        const int descriptor = std::stoi(entry.path().filename());
        if (descriptor != besides && fs::read_symlink(entry.path(), closedMeanwhile) == file)
            return descriptor;
    }
    return -1;
}

TEST(HostProcess, AProgramThatTheHostStartsDuringALoadInheritsNoFileOfTheLoad)
{
    const PackageOnDisk package(drawingPackage());
    const TestSupport::TempSettings settings;
    const fs::path registry = settings.path() / "evarncore/registry";
    fs::create_directories(registry.parent_path());
    // As a pipe, the registry holds the load where it reads its settings until the host has started its program.
    ASSERT_EQ(mkfifo(registry.c_str(), S_IRUSR | S_IWUSR), 0);
    Host::Viewer viewer(package.file(), kPassword);
    Host::Sheet& sheet = viewer.sheets().front();
    sheet.startLoad();
    const int writer = open(registry.c_str(), O_WRONLY | O_CLOEXEC); // once the load has opened it
    // The load's open of the pipe ends on its own thread, which may not have its descriptor yet when ours returns.
    int reader = descriptorOf(registry, writer);
    for (int wait = 0; reader < 0 && wait < 1000; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        reader = descriptorOf(registry, writer);
    }
    const std::string inherited = "test -e /proc/self/fd/" + std::to_string(reader);
    EXPECT_TRUE(reader >= 0 && std::system(inherited.c_str()) != 0) << reader;
    fs::remove(registry);
    close(writer);
    EXPECT_EQ(sheet.finishLoad(), S_OK);
}

} // namespace
} // namespace Robustness
