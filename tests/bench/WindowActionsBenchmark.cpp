// Times the whole-table actions on the real main window, each from the click
// to the moment the window has handled every event and redrawn, which is how
// long the user waits. Run by scripts/bench under an X server; it prints one
// "name value" line per figure.
//
//   window_actions_benchmark make DIR ROWS BROKER_FILE BROKER_LINES [SHAPE]
//       writes DIR/Dorvanta.csv with ROWS holdings (none for 0) and a broker
//       export of BROKER_LINES holdings. SHAPE "own" (the default) is a
//       calculated table of numbered names; "users" is a table as users have
//       them after an import, and "users-crlf" and "users-quoted" the same
//       with CR LF line ends or every field quoted.
//   window_actions_benchmark run DIR BROKER_FILE
//       opens the window on DIR and times the actions
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtk/gtk.h>

#include "app/StartUp.h"
#include "calc/DividendCalculation.h"
#include "files/HoldingsFile.h"
#include "files/LineFile.h"
#include "table/HeaderCaptions.h"
#include "ui/Dialogs.h"
#include "ui/Unit1.h"

#include "UsersShapeTable.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class AnsweringDialogs : public TDialogs {
  public:
    void SetOwner(GtkWindow *) override {}
    bool Confirm(const std::string &) override { return true; }
    bool ConfirmDefaultNo(const std::string &) override { return true; }
    SaveChangesChoice AskToSaveChanges(const std::string &) override {
        return SaveChangesChoice::DontSave;
    }
    void ShowMessage(const std::string &message) override {
        std::fprintf(stderr, "message: %s\n", message.c_str());
    }
    ExceptionChoice ShowException(const std::string &text) override {
        std::fprintf(stderr, "exception: %s\n", text.c_str());
        std::exit(1);
    }
    std::optional<std::string> ChooseFile(const std::string &, const std::string &) override {
        return Chosen;
    }
    std::string Chosen;
};

void MakeHoldings(const std::string &path, int dataRows) {
    HoldingsTable grid;
    grid.SetRowCount(dataRows + 1);
    SetHeaderCaptions(grid);
    for (int row = 1; row <= dataRows; ++row) {
        grid.SetCell(0, row, std::to_string(row));
        grid.SetCell(1, row, std::to_string(1000 + row % 9000));
        grid.SetCell(2, row, "見本 商事 " + std::to_string(row));
        grid.SetCell(3, row, std::to_string(100 * (1 + row % 17)));
        grid.SetCell(4, row, std::to_string(500 + row % 4000) + ",5");
        grid.SetCell(5, row, std::to_string(row % 97) + ".5");
    }
    CalculateDividends(grid);
    SaveGridToCsv(grid, path);
}

void MakeHoldingsOfShape(const std::string &path, int dataRows, const std::string &shape) {
    if (shape == "own")
        MakeHoldings(path, dataRows);
    else
        WriteUsersShapeHoldings(path, dataRows,
                                shape == "users-crlf"     ? HoldingsFileForm::CrLf
                                : shape == "users-quoted" ? HoldingsFileForm::Quoted
                                                          : HoldingsFileForm::Saved);
}

// The broker writes Shift_JIS; the name is 見本 in those bytes.
void MakeBrokerFile(const std::string &path, int holdings) {
    LineList lines{"header"};
    for (int i = 0; i < holdings; ++i) {
        std::string line;
        for (int field = 0; field < 40; ++field) {
            if (field)
                line += ',';
            if (field == 4)
                line += std::to_string(1000 + i % 9000);
            else if (field == 5)
                line += "\x8C\xA9\x96\x7B " + std::to_string(i);
            else if (field == 8)
                line += std::to_string(100 * (1 + i % 13));
            else if (field == 10)
                line.append("\"")
                    .append(std::to_string(1 + i % 9))
                    .append(",")
                    .append(std::to_string(100 + i % 900))
                    .append("\"");
            else if (field == 35)
                line += std::to_string(i % 89) + ".25";
            else
                line.append("f").append(std::to_string(field));
        }
        lines.push_back(line);
    }
    WriteLineFile(path, lines);
}

// Lets the window handle everything the action queued, the redraw included.
void Settle() {
    do {
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
        gdk_window_process_all_updates();
        gdk_flush();
    } while (gtk_events_pending());
}

long PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

template <typename Action> void Time(const char *name, Action action) {
    const Clock::time_point start = Clock::now();
    action();
    Settle();
    std::printf("%s %.2f\n", name, MillisecondsSince(start));
    std::printf("rss_after_%s %ld\n", name, PeakRssMegabytes());
    std::fflush(stdout);
}

double WriteWithFsyncHere(const std::string &from, const std::string &to) {
    std::ifstream in(from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Clock::time_point start = Clock::now();
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    return MillisecondsSince(start);
}

// Writing the same bytes as a save, with fsync: the floor of a save. It runs
// in a process of its own, so that its copy of the file does not count
// towards the window's peak memory. The process is spawned, not forked: a
// fork would make every page of the table copy-on-write and charge the
// actions after it with copying them.
double WriteWithFsync(const std::string &self, const std::string &from, const std::string &to) {
    int result[2];
    if (::pipe(result) != 0)
        std::abort();
    const std::string fd = std::to_string(result[1]);
    const char *const args[] = {self.c_str(), "floor",    from.c_str(),
                                to.c_str(),   fd.c_str(), nullptr};
    pid_t child;
    if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, const_cast<char *const *>(args),
                      environ) != 0)
        std::abort();
    ::close(result[1]);
    double milliseconds = 0;
    static_cast<void>(::read(result[0], &milliseconds, sizeof milliseconds));
    ::waitpid(child, nullptr, 0);
    ::close(result[0]);
    return milliseconds;
}

int Run(const std::string &self, const std::string &dir, const std::string &brokerFile) {
    AnsweringDialogs dialogs;
    dialogs.Chosen = brokerFile;
    const Clock::time_point start = Clock::now();
    TForm1 form(dialogs, dir + "/");
    gtk_widget_show(GTK_WIDGET(form.Window()));
    Settle();
    std::printf("open %.2f\n", MillisecondsSince(start));
    std::printf("rss_after_open %ld\n", PeakRssMegabytes());
    const int rows = form.Table().RowCount();
    std::printf("rows %d\n", rows - 1);
    // The floor of the actions on the whole table: one look at every byte of
    // every cell, in this process, on this machine at this moment.
    Time("table_pass", [&] {
        unsigned sum = 0;
        form.Table().ForEachRow([&](int, const HoldingsTable::RowTexts &texts) {
            for (int col = 0; col < ColCount; ++col)
                for (char c : texts[col])
                    sum += static_cast<unsigned char>(c);
        });
        std::fprintf(stderr, "table bytes sum %u\n", sum);
    });

    Time("calculate", [&] { gtk_button_clicked(GTK_BUTTON(form.CalcBtn.get())); });
    Time("calculate_again", [&] { gtk_button_clicked(GTK_BUTTON(form.CalcBtn.get())); });
    Time("sort", [&] { form.StringGrid1.HeaderClicks().Call(true, 6); });
    // The floor first, so that the page cache holds neither file's old blocks.
    WriteWithFsync(self, dir + "/Dorvanta.csv", dir + "/floor.csv");
    Time("save", [&] { gtk_button_clicked(GTK_BUTTON(form.SaveBtn.get())); });
    std::printf("save_floor %.2f\n",
                WriteWithFsync(self, dir + "/Dorvanta.csv", dir + "/floor.csv"));
    const int first = rows / 2 > 0 ? rows / 2 : 1;
    const int last = first + 999 < rows ? first + 999 : rows - 1;
    const auto selectRows = [&] {
        form.StringGrid1.MoveCurrent(1, first, false);
        form.StringGrid1.MoveCurrent(1, last, true);
    };
    Time("add", [&] {
        selectRows();
        gtk_button_clicked(GTK_BUTTON(form.AddBtn.get()));
    });
    Time("delete", [&] {
        selectRows();
        gtk_button_clicked(GTK_BUTTON(form.DelBtn.get()));
    });
    Time("import", [&] { gtk_button_clicked(GTK_BUTTON(form.ImportBtn.get())); });
    std::printf("rss_peak %ld\n", PeakRssMegabytes());
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && (argc == 6 || argc == 7)) {
        const int rows = std::atoi(argv[3]);
        if (rows > 0)
            MakeHoldingsOfShape(std::string(argv[2]) + "/Dorvanta.csv", rows,
                                argc == 7 ? argv[6] : "own");
        MakeBrokerFile(argv[4], std::atoi(argv[5]));
        return 0;
    }
    if (mode == "floor" && argc == 5) {
        const double milliseconds = WriteWithFsyncHere(argv[2], argv[3]);
        static_cast<void>(::write(std::atoi(argv[4]), &milliseconds, sizeof milliseconds));
        return 0;
    }
    if (mode == "run" && argc == 4) {
        int gtkArgc = 1;
        gtk_init(&gtkArgc, &argv);
        return Run(ExecutablePath(), argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: see the head of WindowActionsBenchmark.cpp\n");
    return 2;
}
