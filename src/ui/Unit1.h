#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtkmm.h>

#include "app/ProgramLifecycle.h"
#include "table/HoldingsTable.h"
#include "ui/Dialogs.h"
#include "ui/grid/FailureReport.h"
#include "ui/OpenDialog.h"
#include "ui/Panel.h"
#include "ui/grid/StringGrid.h"

// The program's only window: the button bar, the holdings grid and the total
// line. Each handler hands its work to one routine of the core and then shows
// the outcome; the window itself holds no rules about the data.
class TForm1 : public Gtk::Window {
  public:
    // Runs FormCreate on the settings and holdings files in programDirectory.
    // abortProgram is what the exception dialog's Abort does.
    TForm1(TDialogs &dialogs, const std::string &programDirectory,
           std::function<void()> abortProgram = EndProgramAtOnce);
    ~TForm1() override;

    static void EndProgramAtOnce();

    HoldingsTable &Table() { return table_; }
    const ProgramState &State() const { return state_; }

    // The handlers, public so that a test can press the buttons itself.
    void FormCreate();
    // Before a close: offers to save unsaved changes; false when the window
    // is to stay.
    bool FormCloseQuery();
    // An error leaving it abandons the close.
    void FormClose();
    void SaveBtnClick();
    void AddBtnClick();
    void DelBtnClick();
    void CalcBtnClick();
    void ImportBtnClick();
    void StringGrid1HeaderClick(bool IsColumn, int Index);

  private:
    void BuildLayout();
    void ConnectSignals();
    // Runs a handler as the event loop would: an open cell editor closed first
    // and any error that leaves it shown in the exception dialog.
    bool RunHandler(const std::function<void()> &handler);
    void ShowException(const std::string &message);
    // Saves, asking first when the save would replace a holdings file that
    // start-up could not load or that another program has changed; false
    // when the user declined.
    bool SaveAskingFirst();
    // An error that left a handler of the grid or of any other widget.
    void ShowFailure(const std::string &message);
    bool on_delete_event(GdkEventAny *event) override;

    TDialogs &dialogs_;
    std::function<void()> abortProgram_;
    std::string programDirectory_;
    HoldingsTable table_;
    ProgramState state_;
    // Errors that leave a handler of a widget without a guard of its own.
    FailureReport otherFailures_;
    std::vector<sigc::connection> connections_;

  public:
    Gtk::VBox Layout;
    TPanel Panel1;
    Gtk::Button SaveBtn;
    Gtk::Button AddBtn;
    Gtk::Button DelBtn;
    Gtk::Button CalcBtn;
    Gtk::Button ImportBtn;
    TStringGrid StringGrid1;
    TPanel Panel2;
    TOpenDialog OpenDialog1;
};
