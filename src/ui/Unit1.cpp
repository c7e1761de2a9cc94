#include "ui/Unit1.h"

#include <cstdio>
#include <cstdlib>

#include "app/HoldingsSave.h"
#include "calc/DividendCalculation.h"
#include "import/BrokerImport.h"
#include "table/AutoSizeGridColumns.h"
#include "table/RenumberRows.h"
#include "table/RowDeletion.h"
#include "table/RowInsertion.h"
#include "table/SortRows.h"
#include "ui/DisplayScale.h"
#include "ui/ExceptionText.h"
#include "ui/ProgramIcon.h"

namespace {

const char *const UnsavedChangesQuestion = "変更が保存されていません。保存しますか？";
const char *const OverwriteUnloadedFileQuestion =
    "Dorvanta.csvを読み込めなかったため、保存すると元の内容が失われます。上書きしますか？";
const char *const OverwriteChangedFileQuestion =
    "Dorvanta.csvは他のプログラムで変更されています。上書きしますか？";

} // namespace

TForm1::TForm1(TDialogs &dialogs, const std::string &programDirectory,
               std::function<void()> abortProgram)
    : dialogs_(dialogs), abortProgram_(std::move(abortProgram)),
      programDirectory_(programDirectory), table_(ScaleToScreen(64)), StringGrid1(table_),
      OpenDialog1(dialogs) {
    dialogs_.SetOwner(this);
    BuildLayout();
    ConnectSignals();
    // Creation goes on with the window as far as FormCreate got: an error
    // there is shown and the window still opens.
    RunHandler([this] { FormCreate(); });
}

TForm1::~TForm1() {
    for (auto &connection : connections_)
        connection.disconnect();
    dialogs_.SetOwner(nullptr);
}

void TForm1::EndProgramAtOnce() {
    std::fflush(nullptr);
    std::_Exit(0);
}

void TForm1::BuildLayout() {
    set_title("Haruvest");
    set_default_size(ScaleToScreen(691), ScaleToScreen(582));
    set_position(Gtk::WIN_POS_CENTER);
    set_icon_list(ProgramIcons(programDirectory_));

    Panel1.set_size_request(-1, ScaleToScreen(50));
    Panel2.set_size_request(-1, ScaleToScreen(50));
    Panel2.SetCaption("合計");
    Panel2.SetBold();
    // What the panels are to a screen reader: the button bar, and the line
    // that its status-bar command reads out.
    Panel1.get_accessible()->set_role(Atk::ROLE_TOOL_BAR);
    Panel2.get_accessible()->set_role(Atk::ROLE_STATUSBAR);

    // A screen reader describes each button by what it does: by its tooltip,
    // and 計算, which shows no tooltip, by a description of its own.
    struct ButtonLayout {
        Gtk::Button &button;
        const char *text;
        const char *hint;
        const char *description;
        int left;
    };
    const ButtonLayout buttons[] = {
        {SaveBtn, "保存", "Dorvanta.csvとして保存", "Dorvanta.csvとして保存", 16},
        {AddBtn, "追加", "一行追加", "一行追加", 112},
        {DelBtn, "削除", "一行削除", "一行削除", 192},
        {CalcBtn, "計算", nullptr, "配当を計算", 304},
        {ImportBtn, "読み込み", "持ち株情報読み込み", "持ち株情報読み込み", 408},
    };
    std::vector<Gtk::Widget *> tabOrder;
    for (const auto &b : buttons) {
        b.button.set_label(b.text);
        if (b.hint)
            b.button.set_tooltip_text(b.hint);
        b.button.get_accessible()->set_description(b.description);
        b.button.set_size_request(ScaleToScreen(75), ScaleToScreen(35));
        Panel1.Put(b.button, ScaleToScreen(b.left), ScaleToScreen(8));
        tabOrder.push_back(&b.button);
    }
    Panel1.SetTabOrder(tabOrder);

    Layout.pack_start(Panel1, Gtk::PACK_SHRINK);
    Layout.pack_start(StringGrid1, Gtk::PACK_EXPAND_WIDGET);
    Layout.pack_start(Panel2, Gtk::PACK_SHRINK);
    std::vector<Gtk::Widget *> chain{&Panel1, &StringGrid1, &Panel2};
    Layout.set_focus_chain(Glib::ListHandle<Gtk::Widget *>(chain));
    add(Layout);
    show_all_children();
}

void TForm1::ConnectSignals() {
    const auto connectClick = [this](Gtk::Button &button, void (TForm1::*handler)()) {
        connections_.push_back(button.signal_clicked().connect(
            [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); }));
    };
    connectClick(SaveBtn, &TForm1::SaveBtnClick);
    connectClick(AddBtn, &TForm1::AddBtnClick);
    connectClick(DelBtn, &TForm1::DelBtnClick);
    connectClick(CalcBtn, &TForm1::CalcBtnClick);
    connectClick(ImportBtn, &TForm1::ImportBtnClick);
    connections_.push_back(
        StringGrid1.signal_header_click().connect([this](bool isColumn, int index) {
            RunHandler([this, isColumn, index] { StringGrid1HeaderClick(isColumn, index); });
        }));
    connections_.push_back(
        StringGrid1.signal_failure().connect(sigc::mem_fun(*this, &TForm1::ShowFailure)));
    // gtkmm hands an error that leaves any handler to these, and ends the
    // program when none is installed.
    connections_.push_back(Glib::add_exception_handler(
        sigc::mem_fun(otherFailures_, &FailureReport::ReportCurrentError)));
    connections_.push_back(
        otherFailures_.signal_failure().connect(sigc::mem_fun(*this, &TForm1::ShowFailure)));
}

bool TForm1::RunHandler(const std::function<void()> &handler) {
    // A routine works on the table, so what is still in an open editor has
    // to be in the cell before it runs.
    StringGrid1.CloseEditor();
    std::string failure;
    bool failed = false;
    try {
        handler();
    } catch (...) {
        failed = true;
        failure = CurrentErrorMessage();
    }
    // Also after a failure: whatever the routine changed before it stopped,
    // the user should see the table as the error left it behind the dialog.
    StringGrid1.TableChanged();
    if (failed)
        ShowException(failure);
    return !failed;
}

void TForm1::ShowException(const std::string &message) {
    if (dialogs_.ShowException(ExceptionDialogText(message)) == ExceptionChoice::Abort)
        abortProgram_();
}

void TForm1::ShowFailure(const std::string &message) {
    StringGrid1.TableChanged();
    ShowException(message);
}

bool TForm1::on_delete_event(GdkEventAny *) {
    // A close that the user cancels keeps the window, and so does a failed
    // one: the user can only retry or Abort.
    bool mayClose = false;
    if (RunHandler([this, &mayClose] { mayClose = FormCloseQuery(); }) && mayClose &&
        RunHandler([this] { FormClose(); }))
        hide();
    return true;
}

void TForm1::FormCreate() {
    StartUp(
        state_, table_, [this](std::string_view text) { return StringGrid1.MeasureText(text); },
        programDirectory_, [this] { return StringGrid1.DigitsDrawnAlike(); });
}

bool TForm1::FormCloseQuery() {
    if (!HasUnsavedChanges(state_, table_))
        return true;
    switch (dialogs_.AskToSaveChanges(UnsavedChangesQuestion)) {
    case SaveChangesChoice::Save:
        return SaveAskingFirst();
    case SaveChangesChoice::DontSave:
        return true;
    case SaveChangesChoice::Cancel:
        break;
    }
    return false;
}

void TForm1::FormClose() {
    ShutDown(state_);
}

bool TForm1::SaveAskingFirst() {
    if (SaveNeedsConfirmation(state_) && !dialogs_.ConfirmDefaultNo(OverwriteUnloadedFileQuestion))
        return false;
    if (HoldingsFileChangedElsewhere(state_) &&
        !dialogs_.ConfirmDefaultNo(OverwriteChangedFileQuestion))
        return false;
    SaveHoldings(state_, table_);
    return true;
}

void TForm1::SaveBtnClick() {
    SaveAskingFirst();
}

void TForm1::AddBtnClick() {
    InsertRowsForSelection(table_);
}

void TForm1::DelBtnClick() {
    if (dialogs_.Confirm("選択行を削除しますか？"))
        DeleteSelectedRows(table_);
}

void TForm1::CalcBtnClick() {
    const CalculationResult result = CalculateDividends(table_);
    if (!result.TotalLine.empty())
        Panel2.SetCaption(result.TotalLine);
    if (!result.Ok())
        dialogs_.ShowMessage(result.Message);
}

void TForm1::ImportBtnClick() {
    if (OpenDialog1.Execute())
        ImportBrokerFile(table_, OpenDialog1.FileName, state_.Columns);
    AutoSizeGridColumns(
        table_, [this](std::string_view text) { return StringGrid1.MeasureText(text); },
        [this] { return StringGrid1.DigitsDrawnAlike(); });
}

void TForm1::StringGrid1HeaderClick(bool IsColumn, int Index) {
    if (!IsColumn)
        return;
    SortGridByColumn(table_, Index);
    RenumberRows(table_);
}
