#include "ui/Unit1.h"

#include <cstdio>
#include <cstdlib>

#include "calc/DividendCalculation.h"
#include "files/FileErrors.h"
#include "import/BrokerImport.h"
#include "table/RowDeletion.h"
#include "table/RowInsertion.h"
#include "table/SortRows.h"
#include "ui/ButtonBar.h"
#include "ui/DisplayScale.h"
#include "ui/ExceptionText.h"
#include "ui/ProgramIcon.h"
#include "ui/gtk/Signal.h"

namespace {

const char *const UnsavedChangesQuestion = "変更が保存されていません。保存しますか？";
const char *const OverwriteUnloadedFileQuestion =
    "Dorvanta.csvを読み込めなかったため、保存すると元の内容が失われます。上書きしますか？";
const char *const OverwriteChangedFileQuestion =
    "Dorvanta.csvは他のプログラムで変更されています。上書きしますか？";

std::string UnfinishedSaveQuestion(const std::string &version, const std::string &directory) {
    const std::string shown =
        version.starts_with(directory) ? version.substr(directory.size()) : version;
    return "前回の保存が終わらなかったため、Dorvanta.csvの表は途中で切れている"
           "おそれがあります。保存前の表が" +
           shown + "に残っています。その表を読み込みますか？";
}

} // namespace

TForm1::TForm1(TDialogs &dialogs, const std::string &programDirectory,
               std::function<void()> abortProgram)
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), dialogs_(dialogs),
      abortProgram_(std::move(abortProgram)), programDirectory_(programDirectory),
      handlerErrors_([this] { otherFailures_.ReportCurrentError(); }),
      Layout(gtk_vbox_new(FALSE, 0)), SaveBtn(gtk_button_new()), AddBtn(gtk_button_new()),
      DelBtn(gtk_button_new()), CalcBtn(gtk_button_new()), ImportBtn(gtk_button_new()),
      StringGrid1(document_.Table(), ScaleToScreen(64)), OpenDialog1(dialogs) {
    dialogs_.SetOwner(Window());
    BuildLayout();
    ConnectSignals();
    // Creation goes on with the window as far as FormCreate got: an error
    // there is shown and the window still opens.
    RunHandler([this] { FormCreate(); });
    // After FormCreate's own message, if any: settings that cannot be read
    // are reported once the table is loaded.
    RunHandler([this] { OfferUnfinishedSaveVersion(); });
}

TForm1::~TForm1() {
    dialogs_.SetOwner(nullptr);
}

void TForm1::EndProgramAtOnce() {
    std::fflush(nullptr);
    std::_Exit(0);
}

void TForm1::BuildLayout() {
    GtkWindow *window = Window();
    gtk_window_set_title(window, "Haruvest");
    gtk_window_set_default_size(window, ScaleToScreen(691), ScaleToScreen(582));
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    // Reading the icons loads the picture loaders, which the window's first
    // paint does not need; a window manager shows the icon when it comes.
    iconSetting_.StartIdle<&TForm1::SetIcons>(this, G_PRIORITY_LOW);

    gtk_widget_set_size_request(Panel1.Widget(), -1, ScaleToScreen(50));
    gtk_widget_set_size_request(Panel2.Widget(), -1, ScaleToScreen(50));
    Panel2.SetCaption("合計");
    Panel2.SetBold();
    // What the panels are to a screen reader: the button bar, and the line
    // that its status-bar command reads out.
    atk_object_set_role(gtk_widget_get_accessible(Panel1.Widget()), ATK_ROLE_TOOL_BAR);
    atk_object_set_role(gtk_widget_get_accessible(Panel2.Widget()), ATK_ROLE_STATUSBAR);

    // A screen reader describes each button by what it does: by its tooltip,
    // and 計算, which shows no tooltip, by a description of its own.
    struct ButtonLayout {
        const OwnedWidget &button;
        const char *text;
        const char *hint;
        const char *description;
        ButtonPlace place;
    };
    const ButtonLayout buttons[] = {
        {SaveBtn, "保存", "Dorvanta.csvとして保存", "Dorvanta.csvとして保存", ButtonBar::Save},
        {AddBtn, "追加", "一行追加", "一行追加", ButtonBar::Add},
        {DelBtn, "削除", "一行削除", "一行削除", ButtonBar::Delete},
        {CalcBtn, "計算", nullptr, "配当を計算", ButtonBar::Calc},
        {ImportBtn, "読み込み", "持ち株情報読み込み", "持ち株情報読み込み", ButtonBar::Import},
    };
    std::vector<GtkWidget *> tabOrder;
    for (const auto &b : buttons) {
        GtkWidget *button = b.button.get();
        gtk_button_set_label(GTK_BUTTON(button), b.text);
        if (b.hint)
            gtk_widget_set_tooltip_text(button, b.hint);
        atk_object_set_description(gtk_widget_get_accessible(button), b.description);
        gtk_widget_set_size_request(button, ScaleToScreen(ButtonBar::Width),
                                    ScaleToScreen(ButtonBar::Height));
        Panel1.Put(button, ScaleToScreen(b.place.Left), ScaleToScreen(ButtonBar::Top));
        tabOrder.push_back(button);
    }
    Panel1.SetTabOrder(tabOrder);

    GtkBox *layout = GTK_BOX(Layout.get());
    GtkWidget *grid = StringGrid1.Widget();
    gtk_box_pack_start(layout, Panel1.Widget(), FALSE, FALSE, 0);
    gtk_box_pack_start(layout, grid, TRUE, TRUE, 0);
    gtk_box_pack_start(layout, Panel2.Widget(), FALSE, FALSE, 0);
    GList *chain = g_list_append(nullptr, Panel1.Widget());
    chain = g_list_append(chain, grid);
    chain = g_list_append(chain, Panel2.Widget());
    gtk_container_set_focus_chain(GTK_CONTAINER(layout), chain);
    g_list_free(chain);
    gtk_container_add(GTK_CONTAINER(window), Layout.get());
    gtk_container_foreach(
        GTK_CONTAINER(window), [](GtkWidget *child, gpointer) { gtk_widget_show_all(child); },
        nullptr);
}

bool TForm1::SetIcons() {
    const auto icons = ProgramIcons(programDirectory_);
    GList *iconList = nullptr;
    for (auto icon = icons.rbegin(); icon != icons.rend(); ++icon)
        iconList = g_list_prepend(iconList, icon->get());
    gtk_window_set_icon_list(Window(), iconList);
    g_list_free(iconList);
    return false;
}

void TForm1::ConnectSignals() {
    connections_.push_back(
        ConnectSignal<&TForm1::OnClicked<&TForm1::SaveBtnClick>>(SaveBtn.get(), "clicked", this));
    connections_.push_back(
        ConnectSignal<&TForm1::OnClicked<&TForm1::AddBtnClick>>(AddBtn.get(), "clicked", this));
    connections_.push_back(
        ConnectSignal<&TForm1::OnClicked<&TForm1::DelBtnClick>>(DelBtn.get(), "clicked", this));
    connections_.push_back(
        ConnectSignal<&TForm1::OnClicked<&TForm1::CalcBtnClick>>(CalcBtn.get(), "clicked", this));
    connections_.push_back(ConnectSignal<&TForm1::OnClicked<&TForm1::ImportBtnClick>>(
        ImportBtn.get(), "clicked", this));
    connections_.push_back(
        ConnectSignal<&TForm1::OnDeleteEvent>(window_.get(), "delete-event", this));
    listening_.push_back(StringGrid1.HeaderClicks().Add([this](bool isColumn, int index) {
        RunHandler([this, isColumn, index] { StringGrid1HeaderClick(isColumn, index); });
    }));
    const auto showFailure = [this](const std::string &message) { ShowFailure(message); };
    listening_.push_back(StringGrid1.OnFailure(showFailure));
    listening_.push_back(otherFailures_.OnFailure(showFailure));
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

bool TForm1::OnDeleteEvent(GdkEvent *) {
    // A close that the user cancels keeps the window, and so does a failed
    // one: the user can only retry or Abort.
    bool mayClose = false;
    if (RunHandler([this, &mayClose] { mayClose = FormCloseQuery(); }) && mayClose &&
        RunHandler([this] { FormClose(); }))
        gtk_widget_hide(window_.get());
    return true;
}

void TForm1::FormCreate() {
    // Fonts compose most texts from the advances of their characters and of
    // the pairs they kern, and knowing that a font does takes thousands of
    // texts laid out: the loaded table is fitted as if it did, the check
    // waits until the window is shown, and a font that fails it has the
    // columns fitted again by laying out every text.
    columnsFittedBeforeFontChecks_ = true;
    try {
        StartUp(settings_, document_, programDirectory_);
    } catch (...) {
        // Settings that cannot be read leave with their error once the table
        // has loaded, and the loaded table is shown fitted all the same.
        FitLoadedColumns();
        throw;
    }
    FitLoadedColumns();
    fontChecks_.StartIdle<&TForm1::CheckFontWhenIdle>(this, G_PRIORITY_LOW);
}

void TForm1::OfferUnfinishedSaveVersion() {
    const std::optional<std::string> &version = document_.UnfinishedSaveVersion();
    if (version && dialogs_.Confirm(UnfinishedSaveQuestion(*version, programDirectory_))) {
        document_.LoadUnfinishedSaveVersion();
        FitColumns();
        StringGrid1.TableChanged();
    }
}

bool TForm1::CheckFontWhenIdle() {
    if (!StringGrid1.StepFontChecks())
        return true;
    if (columnsFittedBeforeFontChecks_ && !StringGrid1.BoundsHold()) {
        FitColumns();
        StringGrid1.TableChanged();
    }
    columnsFittedBeforeFontChecks_ = false;
    return false;
}

TextWidthMeasure TForm1::GridTextWidth() {
    return [this](std::string_view text) { return StringGrid1.MeasureText(text); };
}

TextWidthBounds TForm1::GridTextBounds() {
    return StringGrid1.WidthBoundsOfTexts();
}

void TForm1::FitLoadedColumns() {
    // Before the window is first shown: the bounds are taken to hold, and
    // whether digits draw alike is not asked, both known only from
    // thousands of texts laid out.
    if (!document_.LoadedFromFile())
        return;
    FitColumnsWith({{}, GridTextBounds()});
}

void TForm1::FitColumns() {
    FitColumnsWith({[this] { return StringGrid1.DigitsDrawnAlike(); },
                    StringGrid1.BoundsHold() ? GridTextBounds() : TextWidthBounds()});
    columnsFittedBeforeFontChecks_ = false;
}

void TForm1::FitColumnsWith(const FontFacts &font) {
    GridColumnWidths &widths = StringGrid1.ColumnWidths();
    widths.SetColWidths(
        FitColumnWidths(document_.Table(), GridTextWidth(), widths.DefaultColWidth(), font));
}

bool TForm1::FormCloseQuery() {
    if (!document_.HasUnsavedChanges())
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
    settings_.Close();
}

bool TForm1::SaveAskingFirst() {
    if (document_.SaveNeedsConfirmation() &&
        !dialogs_.ConfirmDefaultNo(OverwriteUnloadedFileQuestion))
        return false;
    const bool changed = document_.ChangedElsewhere();
    if (changed && !dialogs_.ConfirmDefaultNo(OverwriteChangedFileQuestion))
        return false;
    try {
        document_.Save(changed);
    } catch (const EChangedElsewhere &) {
        // Another program's file arrived while the save was under way; it
        // is still at its name, and replacing it needs the user's word.
        if (!dialogs_.ConfirmDefaultNo(OverwriteChangedFileQuestion))
            return false;
        document_.Save(true);
    }
    return true;
}

void TForm1::SaveBtnClick() {
    SaveAskingFirst();
}

void TForm1::AddBtnClick() {
    const GridSelection &selection = StringGrid1.Selection();
    InsertRowsForSelection(document_.Table(), selection.Row(), selection.Rows().Count());
    StringGrid1.SelectCurrentCell();
}

void TForm1::DelBtnClick() {
    if (!dialogs_.Confirm("選択行を削除しますか？"))
        return;
    // Read after the dialog, which kept the window from changing it.
    const RowRange rows = StringGrid1.Selection().Rows();
    DeleteSelectedRows(document_.Table(), rows.Top, rows.Count());
    StringGrid1.SelectCurrentCell();
}

void TForm1::CalcBtnClick() {
    const CalculationResult result = CalculateDividends(document_.Table());
    if (!result.TotalLine.empty())
        Panel2.SetCaption(result.TotalLine);
    if (!result.Ok())
        dialogs_.ShowMessage(result.Message);
}

void TForm1::ImportBtnClick() {
    if (OpenDialog1.Execute())
        ImportBrokerFile(document_.Table(), OpenDialog1.FileName, settings_.Columns());
    FitColumns();
}

void TForm1::StringGrid1HeaderClick(bool IsColumn, int Index) {
    if (!IsColumn)
        return;
    SortGridByColumnAndRenumber(document_.Table(), Index);
}
