#pragma once

#include <functional>
#include <string>

#include "files/FileErrors.h"
#include "table/GridException.h"

// What an operation ended with, as "done" or the error class and its message,
// so that a test (or a child process reporting through a pipe) can compare
// the kind of failure and its exact text in one step.
inline std::string OutcomeOf(const std::function<void()> &operation) {
    try {
        operation();
    } catch (const EFOpenError &error) {
        return std::string("EFOpenError: ") + error.what();
    } catch (const EFCreateError &error) {
        return std::string("EFCreateError: ") + error.what();
    } catch (const EWriteError &error) {
        return std::string("EWriteError: ") + error.what();
    } catch (const EGridException &error) {
        return std::string("EGridException: ") + error.what();
    } catch (const std::exception &error) {
        return std::string("other: ") + error.what();
    }
    return "done";
}
