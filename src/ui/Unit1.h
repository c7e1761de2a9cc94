#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "app/StartUp.h"
#include "table/HoldingsTable.h"
#include "ui/Dialogs.h"
#include "ui/OpenDialog.h"
#include "ui/Panel.h"
#include "ui/grid/ColumnFit.h"
#include "ui/grid/StringGrid.h"
#include "ui/gtk/ErrorHandOff.h"
#include "ui/gtk/HandlerError.h"
#include "ui/gtk/Listeners.h"
#include "ui/gtk/MainLoopSource.h"
#include "ui/gtk/OwnedWidget.h"
#include "ui/gtk/SignalConnection.h"

// The program's only window: the button bar, the holdings grid and the total
// line. Each handler hands its work to one routine of the core and then shows
// the outcome; the window itself holds no rules about the data.
class TForm1 {
  public:
    // Runs FormCreate on the settings and holdings files in programDirectory.
    // abortProgram is what the exception dialog's Abort does.
    TForm1(TDialogs &dialogs, const std::string &programDirectory,
           std::function<void()> abortProgram = EndProgramAtOnce);
    ~TForm1();
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;

    static void EndProgramAtOnce();

    GtkWindow *Window() const { return GTK_WINDOW(window_.get()); }
    HoldingsTable &Table() { return document_.Table(); }
    const HoldingsDocument &Document() const { return document_; }
    const ProgramSettings &Settings() const { return settings_; }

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
    // The window's icons; false, for the main loop's idle source.
    bool SetIcons();
    void ConnectSignals();
    // Runs a handler as the event loop would: an open cell editor closed first
    // and any error that leaves it shown in the exception dialog.
    bool RunHandler(const std::function<void()> &handler);
    void ShowException(const std::string &message);
    // Saves, asking first when the save would replace a holdings file that
    // start-up could not load or that another program has changed; false
    // when the user declined.
    bool SaveAskingFirst();
    // Start-up found the holdings file left part-way by a save: offers to
    // load the complete table that backup/ holds.
    void OfferUnfinishedSaveVersion();
    // An error that left a handler of the grid or of any other widget.
    void ShowFailure(const std::string &message);
    // The close button: closes only when FormCloseQuery and FormClose let it.
    bool OnDeleteEvent(GdkEvent *event);
    // How wide a text is in the grid's font, and the bounds of its width
    // without laying it out.
    TextWidthMeasure GridTextWidth();
    TextWidthBounds GridTextBounds();
    // Fits the columns to their texts, in the grid's font: after start-up
    // where it loaded the holdings file, and after a change of the rows.
    void FitLoadedColumns();
    void FitColumns();
    void FitColumnsWith(const FontFacts &font);
    // A few more cases of whether the grid's font draws digits alike and
    // keeps widths within their bounds, while the window has nothing else to
    // do; false once both answers are known.
    bool CheckFontWhenIdle();
    // A button's click, run as every handler is run.
    template <void (TForm1::*Handler)()> void OnClicked() {
        RunHandler([this] { (this->*Handler)(); });
    }

    // First, so that it goes last, after every control inside it.
    OwnedWidget window_;
    TDialogs &dialogs_;
    std::function<void()> abortProgram_;
    std::string programDirectory_;
    ProgramSettings settings_;
    HoldingsDocument document_;
    // Errors that leave a handler of a widget without a guard of its own.
    ErrorHandOff otherFailures_;
    HandlerErrorSink handlerErrors_;
    // Start-up fits the columns before the font's bounds have been checked.
    bool columnsFittedBeforeFontChecks_ = false;

  public:
    OwnedWidget Layout;
    TPanel Panel1;
    OwnedWidget SaveBtn;
    OwnedWidget AddBtn;
    OwnedWidget DelBtn;
    OwnedWidget CalcBtn;
    OwnedWidget ImportBtn;
    TStringGrid StringGrid1;
    TPanel Panel2;
    TOpenDialog OpenDialog1;

  private:
    // Last, so that they are disconnected before anything they call goes.
    MainLoopSource iconSetting_;
    MainLoopSource fontChecks_;
    std::vector<ListenerToken> listening_;
    std::vector<SignalConnection> connections_;
};
