/*
 * Resumes at next_ on each call and keeps its answer until Restart.
 */
#include "ui/grid/SteppedCheck.h"

bool SteppedCheck::Step(std::size_t cases) {
    for (; !result_ && cases > 0; --cases) {
        // next_ already counts this case, so it reaches CaseCount() after the last.
        if (!Holds(next_++))
            result_ = false;
        else if (next_ == CaseCount())
            result_ = true;
    }
    return result_.has_value();
}

bool SteppedCheck::Finish() {
    Step(CaseCount());
    return *result_;
}

void SteppedCheck::Restart() {
    next_ = 0;
    result_.reset();
}
