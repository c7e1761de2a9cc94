// How the table operations scale: each benchmark runs at two sizes, so a
// quadratic step shows as a hundredfold time for a tenfold table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>

#include "calc/DividendCalculation.h"
#include "files/HoldingsFile.h"
#include "files/LineFile.h"
#include "files/SaveTextDigest.h"
#include "import/BrokerImport.h"
#include "table/HeaderCaptions.h"
#include "table/RowDeletion.h"
#include "table/RowInsertion.h"
#include "table/SortRows.h"

namespace {

HoldingsTable Portfolio(int dataRows) {
    HoldingsTable grid;
    grid.SetRowCount(dataRows + 1);
    SetHeaderCaptions(grid);
    for (int row = 1; row <= dataRows; ++row) {
        const int code = 1000 + row % 9000;
        grid.SetCell(0, row, std::to_string(row));
        grid.SetCell(1, row, std::to_string(code));
        grid.SetCell(2, row, "見本 商事 " + std::to_string(row));
        grid.SetCell(3, row, std::to_string(100 * (1 + row % 17)));
        grid.SetCell(4, row, std::to_string(500 + row % 4000) + ",5");
        grid.SetCell(5, row, std::to_string(row % 97) + ".5");
    }
    return grid;
}

std::string TempPath(const char *name) {
    const std::string file = "haruvest-bench-" + std::to_string(getpid()) + "-" + name;
    return (std::filesystem::temp_directory_path() / file).string();
}

void BM_SaveGridToCsv(benchmark::State &state) {
    const HoldingsTable grid = Portfolio(state.range(0));
    const std::string path = TempPath("save.csv");
    for (auto _ : state)
        SaveGridToCsv(grid, path);
    std::remove(path.c_str());
}

// What a close request costs to tell whether there are unsaved changes;
// to be read against the save, which builds the same text.
void BM_SaveTextDigest(benchmark::State &state) {
    const HoldingsTable grid = Portfolio(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveTextDigest(grid));
}

void BM_LoadGridFromCsv(benchmark::State &state) {
    const std::string path = TempPath("load.csv");
    SaveGridToCsv(Portfolio(state.range(0)), path);
    for (auto _ : state) {
        HoldingsTable grid;
        LoadGridFromCsv(grid, path);
        benchmark::DoNotOptimize(grid.RowCount());
    }
    std::remove(path.c_str());
}

// The first click fills the three result columns; a repeated one finds
// them holding the texts it works out.
void BM_CalculateDividends(benchmark::State &state) {
    const HoldingsTable source = Portfolio(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        HoldingsTable grid = source;
        state.ResumeTiming();
        benchmark::DoNotOptimize(CalculateDividends(grid));
    }
}

void BM_RecalculateDividends(benchmark::State &state) {
    HoldingsTable grid = Portfolio(state.range(0));
    CalculateDividends(grid);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculateDividends(grid));
}

// The floors of the calculation: reading once every byte of the cells it
// reads and writes, and rewriting the four cells it writes with the texts
// they hold. What a repeated calculation takes beyond the first is its
// number reading and writing.
void BM_ReadCalculationCells(benchmark::State &state) {
    HoldingsTable grid = Portfolio(state.range(0));
    CalculateDividends(grid);
    for (auto _ : state) {
        unsigned sum = 0;
        for (int row = 1; row < grid.RowCount(); ++row)
            for (int col = 3; col <= 8; ++col)
                for (char c : std::string_view(std::as_const(grid).Cells(col, row)))
                    sum += static_cast<unsigned char>(c);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_RewriteCalculationCells(benchmark::State &state) {
    HoldingsTable grid = Portfolio(state.range(0));
    CalculateDividends(grid);
    for (auto _ : state) {
        for (int row = 1; row < grid.RowCount(); ++row)
            for (int col = 5; col <= 8; ++col)
                grid.SetCell(col, row, std::as_const(grid).Cells(col, row));
        benchmark::ClobberMemory();
    }
}

void SortColumn(benchmark::State &state, const HoldingsTable &source, int col) {
    for (auto _ : state) {
        state.PauseTiming();
        HoldingsTable grid = source;
        state.ResumeTiming();
        SortGridByColumn(grid, col);
    }
}

void BM_SortGridByColumn(benchmark::State &state) {
    SortColumn(state, Portfolio(state.range(0)), 5);
}

// The window's sort: the expected dividends, a calculated column in which
// many rows share a figure.
void BM_SortCalculatedColumn(benchmark::State &state) {
    HoldingsTable grid = Portfolio(state.range(0));
    CalculateDividends(grid);
    SortColumn(state, grid, 6);
}

// Adds and then deletes a selection of a thousand rows in the middle.
void BM_InsertAndDeleteThousandRows(benchmark::State &state) {
    HoldingsTable grid = Portfolio(state.range(0));
    const int middle = grid.RowCount() / 2;
    for (auto _ : state) {
        InsertRowsForSelection(grid, middle + 999, 1000);
        DeleteSelectedRows(grid, middle, 1000);
    }
}

void BM_ImportBrokerFile(benchmark::State &state) {
    const std::string path = TempPath("broker.csv");
    LineList lines{"header"};
    for (int i = 0; i < state.range(0); ++i) {
        std::string line;
        for (int field = 0; field < 40; ++field)
            line += (field ? "," : "") + (field == 10 ? "\"1,234\"" : "f" + std::to_string(field));
        lines.push_back(line);
    }
    WriteLineFile(path, lines);
    const BrokerColumns columns{4, 5, 8, 10, 35};
    for (auto _ : state) {
        HoldingsTable grid;
        ImportBrokerFile(grid, path, columns);
        benchmark::DoNotOptimize(grid.RowCount());
    }
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_SaveGridToCsv)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTextDigest)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGridFromCsv)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateDividends)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalculateDividends)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCalculationCells)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteCalculationCells)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortGridByColumn)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCalculatedColumn)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertAndDeleteThousandRows)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBrokerFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
