/*
 * Registers the benchmarks, runs them and prints their results. addFigure keeps each description
 * under the benchmark's name and registers a guarded function; compare() or probeMemory() leaves
 * its result in the state's counters, and Table joins the two by that name. A failure travels as
 * an exception up to the guard, which sets the flag that runFigures reads at the end.
 */
#include "Figure.h"

#include "host/viewer/Problems.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>

namespace Bench {
namespace {

constexpr int kRounds = 7;

std::map<std::string, Figure> figures;

class Table final : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context& context) override
    {
        PrintBasicContext(&GetErrorStream(), context);
        GetOutputStream() << "| Work | Floor | Figure | Target | |\n|---|---|---|---|---|" << std::endl;
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // A benchmark that failed before it set its figure gets no row.
            if (run.run_type == Run::RT_Iteration && run.counters.contains("figure"))
                printRow(figures.at(run.run_name.function_name), run.counters);
        }
    }

private:
    void printRow(const Figure& figure, const benchmark::UserCounters& counters) const
    {
        std::ostream& out = GetOutputStream();
        out << std::fixed << std::setprecision(0) << "| " << figure.work;
        // An amount has no times to show: probeMemory sets no such counters, and at() would throw.
        if (figure.floor.empty())
            out << " |";
        else
            out << " (" << counters.at("work_ms") << " ms) | " << figure.floor << " (" << counters.at("floor_ms")
                << " ms)";

        const double value = counters.at("figure");
        out << std::setprecision(figure.floor.empty() ? 0 : 2) << " | " << value << ' ' << figure.unit << " | ";
        // The verdict uses the unrounded value, so 1.052 against a target of 1.05 prints as 1.05
        // and is still missed.
        if (figure.target)
            out << *figure.target << " | " << (value <= *figure.target ? "met" : "**missed**") << " |" << std::endl;
        else
            out << "none | |" << std::endl;
    }
};

bool anyFailed = false;

} // namespace

void addFigure(const std::string& name, Figure figure, std::function<void(benchmark::State&)> measure)
{
    const auto guarded = [name, measure = std::move(measure)](benchmark::State& state) {
        try {
            measure(state);
        } catch (...) {
            const std::string reason = Host::describeCurrentException().toUTF8();
            std::cerr << name << " failed: " << reason << '\n';
            state.SkipWithError(reason.c_str());
            anyFailed = true;
        }
    };
    // The number of rounds is fixed here rather than left to the library, and the time comes from
    // SetIterationTime.
    benchmark::RegisterBenchmark(name.c_str(), guarded)
        ->Iterations(tiny || figure.floor.empty() ? 1 : kRounds)
        ->UseManualTime();
    figures.emplace(name, std::move(figure));
}

bool runFigures()
{
    // Tiny inputs give figures that mean nothing, so they get no table.
    Table table;
    benchmark::ConsoleReporter list(benchmark::ConsoleReporter::OO_None);
    benchmark::BenchmarkReporter* reporter = &table;
    if (tiny)
        reporter = &list;
    // The run has to come first, since it is what sets anyFailed. Running no benchmark at all
    // counts as failure too.
    return benchmark::RunSpecifiedBenchmarks(reporter) > 0 && !anyFailed;
}

double timed(const std::function<void()>& action)
{
    const std::clock_t start = std::clock();
    action();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The trial times itself inside the child and sends the seconds back through a pipe, because
// std::clock in the parent does not see the child's work.
Trial isolated(Trial trial)
{
    return [trial = std::move(trial)] {
        double seconds = 0;
        int ends[2];
        require(pipe(ends) == 0, "a pipe opens");
        const pid_t child = fork();
        if (child == 0) {
            // The child must leave through _exit on both paths. Returning or throwing would let it
            // carry on as a second copy of the benchmark and run the parent's destructors, such as
            // those of temporary folders.
            try {
                seconds = trial();
                _exit(write(ends[1], &seconds, sizeof seconds) < 0);
            } catch (...) {
                std::cerr << Host::describeCurrentException().toUTF8() << '\n';
                _exit(1);
            }
        }
        // While the parent held this end open, read would wait forever for a child that died
        // without an answer.
        close(ends[1]);
        const bool answered = read(ends[0], &seconds, sizeof seconds) == sizeof seconds;
        close(ends[0]);
        // A failed fork also ends up here, with nothing read. Testing child first keeps waitpid
        // from being called with -1.
        require(child > 0 && waitpid(child, nullptr, 0) == child && answered, "the trial succeeds");
        return seconds;
    };
}

void compare(benchmark::State& state, const Trial& work, const Trial& floor)
{
    double bestWork = std::numeric_limits<double>::infinity();
    double bestFloor = bestWork;
    while (state.KeepRunning()) {
        // Taking turns spreads a disturbance over both sides, and the best times leave out the
        // slow rounds. Best times of 210 ms and 200 ms give 1.05.
        bestFloor = std::min(bestFloor, floor());
        const double seconds = work();
        bestWork = std::min(bestWork, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["work_ms"] = bestWork * 1000;
    state.counters["floor_ms"] = bestFloor * 1000;
    state.counters["figure"] = bestWork / bestFloor;
}

void probeMemory(benchmark::State& state, const std::string& arguments, double divisor)
{
    while (state.KeepRunning()) {
        // A shell splits this line, so callers must quote paths within the arguments themselves.
        std::FILE* probe = popen(("'" MEMORY_PROBE "' " + arguments).c_str(), "r");
        require(probe != nullptr, "the probe starts");
        char answer[32] = {};
        const bool answered = std::fgets(answer, sizeof answer, probe) != nullptr;
        // pclose stands first so that the process is reaped even when it gave no answer.
        require(pclose(probe) == 0 && answered, "the probe succeeds");
        state.counters["figure"] = std::stod(answer) / divisor;
    }
}

void require(bool holds, const char* what)
{
    if (!holds)
        throw std::runtime_error(std::string("expected that ") + what);
}

} // namespace Bench
