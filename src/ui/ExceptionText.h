#pragma once

#include <string>

// The text of the exception dialog: the message with a full stop added when
// it lacks one, then the two lines that explain the buttons.
std::string ExceptionDialogText(const std::string &message);

// The file name of the running executable without directory and extension,
// the title of the exception dialog.
std::string ExecutableTitle();
