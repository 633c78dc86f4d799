/*
 * Registers every group of figures, then runs them and turns the outcome into the exit code.
 */
#include "Figure.h"

#include <string_view>

// evarn_bench [--tiny] [Google Benchmark's options, such as --benchmark_filter=growth]
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the options it knows, so --tiny must be the only one left.
    Bench::tiny = argc == 2 && std::string_view(argv[1]) == "--tiny";
    if (!Bench::tiny && benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    Bench::addArchiveFigures();
    Bench::addObjectDefinitionFigures();
    Bench::addTokenFigure();
    Bench::addRunFigures();
    Bench::addGrowthFigures();
    Bench::addStreamingFigure();
    return Bench::runFigures() ? 0 : 1;
}
