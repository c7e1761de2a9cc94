#pragma once

#include <functional>
#include <optional>
#include <string>

// Runs the body in a forked child and returns the text it produced, so that a
// test can set process-wide limits or drop privileges without touching the
// test runner itself. Returns nothing when the child could not drop its
// privileges (the body is then not run).
std::optional<std::string> RunInChild(const std::function<std::string()> &body,
                                      bool asNobody = false);
