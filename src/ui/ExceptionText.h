#pragma once

#include <string>

#include "app/StartUp.h"

// The text of the exception dialog: the message with a full stop added when
// it lacks one, then the two lines that explain the buttons.
std::string ExceptionDialogText(const std::string &message);

// The file name of an executable without directory and extension, by default
// of the running one: the title of the exception dialog.
std::string ExecutableTitle(const std::string &path = ExecutablePath());
