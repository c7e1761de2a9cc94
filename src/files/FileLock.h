#pragma once

// Tries the advisory whole-file lock (LOCK_SH or LOCK_EX) without waiting.
// True only when another open file holds a conflicting lock; errno then tells
// why. Any other lock failure (a file system without locks, for one) is not
// worth refusing the file for, so it counts as success.
bool LockConflicts(int fd, int lockOperation);
