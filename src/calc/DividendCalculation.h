#pragma once

#include "table/HoldingsTable.h"

#include <string>

// What a calculation run leaves for the window besides the table cells.
struct CalculationResult {
    // The caption for Panel2: "合計配当金額 = " and the total; empty when the
    // run stopped before the total was known, so that the caption stays.
    std::string TotalLine;
    // The text for the message box when the run stopped, which never is
    // empty; empty when the run went through all three passes.
    std::string Message;

    bool Ok() const { return Message.empty(); }
};

// Fills columns 6 to 8 of every data row from columns 3 to 5 and works out
// the total. Any failure stops the run at once and leaves the cells written
// so far; it is reported in the result, never thrown.
CalculationResult CalculateDividends(HoldingsTable &table);
