/*
 * Builds the exceptions but returns them instead of throwing, so each caller writes the throw
 * itself.
 */
#include "files/FileErrors.h"

EFOpenError OpenError(const std::string &path, int errorNumber) {
    return EFOpenError("Unable to open file \"" + path + "\": " + SystemErrorText(errorNumber));
}

EFCreateError CreateError(const std::string &path, int errorNumber) {
    return EFCreateError("Unable to create file \"" + path + "\": " + SystemErrorText(errorNumber));
}

EWriteError WriteError() {
    return EWriteError("Stream write error");
}
