#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

namespace Bench {

/// Makes every input a hundredth of its size, and runs everything once: enough to show that the benchmarks work.
inline bool tiny = false;

inline std::size_t scaled(std::size_t size)
{
    return tiny ? size / 100 : size;
}

/// One row of the table.
struct Figure
{
    std::string work;
    /// Empty for an amount, which is no ratio.
    std::string floor;
    /// The most that the figure should be.
    std::optional<double> target;
    std::string unit = "times";
};

/// Registers a benchmark that makes its inputs, and then calls compare() or probeMemory() once. What it throws fails
/// the run.
void addFigure(const std::string& name, Figure figure, std::function<void(benchmark::State&)> measure);

/// Runs the registered benchmarks and prints their table as Markdown. False when one failed; a missed target is shown,
/// but is no failure.
bool runFigures();

/// The processor time of all threads, in seconds. Unlike the wall clock it does not count waiting for a busy machine.
double timed(const std::function<void()>& action);

/// Does something once, and returns the timed() part of it.
using Trial = std::function<double()>;

/// Makes each run of the trial in a process of its own, so that it inherits no heap, pooled strings or paging store
/// from the run before.
Trial isolated(Trial trial);

/// Runs the two by turns. The figure is the ratio of their best times.
void compare(benchmark::State& state, const Trial& work, const Trial& floor);

/// The figure is the bytes that the memory probe finds with these arguments, divided by `divisor`.
void probeMemory(benchmark::State& state, const std::string& arguments, double divisor);

/// Throws unless the work gave the right result.
void require(bool holds, const char* what);

void addArchiveFigures();
void addObjectDefinitionFigures();
void addTokenFigure();
void addRunFigures();
void addGrowthFigures();
void addStreamingFigure();

} // namespace Bench
