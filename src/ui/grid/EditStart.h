#pragma once

// Where the caret goes when the editor opens on a cell's text.
enum class EditStart { SelectAll, CaretAtEnd };
