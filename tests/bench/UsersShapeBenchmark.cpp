// Times the whole-table steps of the holdings document on tables of the
// users' shape, each beside its floor measured in the same run, with the
// peak memory after each step. It prints one "name value" line per figure:
// milliseconds as medians of the repeats, then the lowest and highest.
//
//   users_shape_benchmark make DIR ROWS
//       writes DIR/made.csv (a save's form), DIR/made-crlf.csv (CR LF,
//       every field quoted) and DIR/broker.csv, each of ROWS holdings
//   users_shape_benchmark run DIR REPEATS
//       load, first and second calculation, sort, save text, save, close
//       question
//   users_shape_benchmark import DIR
//       the import into an empty table: its time and the memory it holds
//       beyond the finished table
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "UsersShapeTable.h"
#include "app/HoldingsDocument.h"
#include "calc/DividendCalculation.h"
#include "files/LineFile.h"
#include "files/SaveTextDigest.h"
#include "import/BrokerImport.h"
#include "table/SortRows.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Milliseconds(const std::function<void()> &step) {
    const Clock::time_point start = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double PeakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double FileMegabytes(const std::string &path) {
    return static_cast<double>(fs::file_size(path)) / (1 << 20);
}

// The floor of a save: the same bytes written to a fresh file, flushed to
// the disk and renamed over the old one.
void WriteWithFsync(const std::string &bytes, const std::string &temporary,
                    const std::string &target) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::size_t done = 0; done < bytes.size();)
        done += static_cast<std::size_t>(::write(fd, bytes.data() + done, bytes.size() - done));
    ::fsync(fd);
    ::close(fd);
    ::rename(temporary.c_str(), target.c_str());
}

std::string ReadAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Report(const std::map<std::string, std::vector<double>> &series) {
    for (auto [name, values] : series) {
        std::sort(values.begin(), values.end());
        std::printf("%-24s %9.2f  [%.2f-%.2f]\n", name.c_str(), values[values.size() / 2],
                    values.front(), values.back());
    }
}

void Run(const std::string &dir, int repeats) {
    std::map<std::string, std::vector<double>> series;
    const std::string path = dir + "/Dorvanta.csv";
    const double fileSize = FileMegabytes(dir + "/made.csv");
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (const char *made : {"made.csv", "made-crlf.csv"}) {
            fs::copy_file(dir + "/" + made, path, fs::copy_options::overwrite_existing);
            fs::remove_all(dir + "/backup");
            const std::string form = made == std::string("made.csv") ? "" : "crlf_";
            auto document = std::make_unique<HoldingsDocument>();
            series[form + "open"].push_back(Milliseconds([&] { document->Open(path); }));
            series[form + "close_after_open"].push_back(
                Milliseconds([&] { std::fprintf(stderr, "%d", document->HasUnsavedChanges()); }));
            if (!form.empty())
                continue;
            if (repeat == 0)
                series["rss_open_x_file"].push_back(PeakMegabytes() / fileSize);
            series["calculate"].push_back(
                Milliseconds([&] { CalculateDividends(document->Table()); }));
            if (repeat == 0)
                series["rss_calculate_x_file"].push_back(PeakMegabytes() / fileSize);
            series["calculate_again"].push_back(
                Milliseconds([&] { CalculateDividends(document->Table()); }));
            series["sort"].push_back(
                Milliseconds([&] { SortGridByColumnAndRenumber(document->Table(), 6); }));
            if (repeat == 0)
                series["rss_sort_x_file"].push_back(PeakMegabytes() / fileSize);
            // What a save works out before any byte reaches the disk, and
            // what a close after an edit costs.
            series["save_text_digest"].push_back(
                Milliseconds([&] { SaveTextDigest(document->Table()); }));
            const double save = Milliseconds([&] { document->Save(); });
            series["save"].push_back(save);
            if (repeat == 0)
                series["rss_save_x_file"].push_back(PeakMegabytes() / fileSize);
            const std::string saved = ReadAll(path);
            const double floor = Milliseconds(
                [&] { WriteWithFsync(saved, dir + "/floor.tmp", dir + "/floor.csv"); });
            series["save_floor"].push_back(floor);
            series["save_x_floor"].push_back(save / floor);
            series["close_after_save"].push_back(Milliseconds([&] {
                std::fprintf(stderr, "%d", document->HasUnsavedChanges());
                document.reset();
            }));
        }
    }
    std::fprintf(stderr, "\n");
    Report(series);
}

void Import(const std::string &dir) {
    const std::string broker = dir + "/broker.csv";
    HoldingsTable table;
    const double before = ResidentMegabytes();
    const double ms = Milliseconds([&] { ImportBrokerFile(table, broker, {4, 5, 8, 10, 35}); });
    const double after = ResidentMegabytes();
    std::printf("import_ms %.2f\n", ms);
    std::printf("import_table_mb %.1f\n", after - before);
    std::printf("import_beyond_table_x_broker %.2f\n",
                (PeakMegabytes() - after) / FileMegabytes(broker));
}

} // namespace

int main(int argc, char **argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "make") {
        const int rows = std::stoi(args[2]);
        WriteUsersShapeHoldings(args[1] + "/made.csv", rows);
        WriteUsersShapeHoldings(args[1] + "/made-crlf.csv", rows, HoldingsFileForm::CrLf);
        WriteUsersShapeBrokerFile(args[1] + "/broker.csv", rows);
    } else if (args.size() == 3 && args[0] == "run") {
        Run(args[1], std::stoi(args[2]));
    } else if (args.size() == 2 && args[0] == "import") {
        Import(args[1]);
    } else {
        std::fprintf(stderr, "usage: users_shape_benchmark make DIR ROWS | run DIR REPEATS | "
                             "import DIR\n");
        return 2;
    }
    return 0;
}
