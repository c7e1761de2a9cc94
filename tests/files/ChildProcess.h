#pragma once

#include <functional>
#include <optional>
#include <string>

// Runs the body in a forked child and returns the text it produced, so that a
// test can set process-wide limits or drop privileges without touching the
// test runner itself. unprivileged: run by root, the child first becomes the
// user nobody, for whom permission bits count; anyone else runs it as
// themselves. Returns nothing when root's child could not drop its
// privileges (the body is then not run).
std::optional<std::string> RunInChild(const std::function<std::string()> &body,
                                      bool unprivileged = false);
