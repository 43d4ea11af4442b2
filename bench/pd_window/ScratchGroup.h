#pragma once
// Runs a bench in a child process with a process group of its own, below a parent that only watches,
// so that the bench's scratch folder (gigabytes of uploads) goes however the bench is ended. A stop
// signal to the bench (timeout's TERM, a Ctrl-C, a closed terminal) reaches the parent, which passes
// it on to the child's whole group (the bench and the servers it started), gives them kStopGrace to
// end, kills what is left and removes the folder. The bench itself cannot be trusted to end on TERM:
// the window it runs takes TERM for its own and ends only the window's run.

#include <chrono>
#include <functional>
#include <string>

namespace bench {

inline constexpr std::chrono::seconds kStopGrace{2};

// Makes "<TMPDIR, else /tmp>/<name>-XXXXXX" and runs body(folder) in the child, which ends with
// body's result. Returns in the parent only, after the folder is gone: the child's exit status,
// 128 + the signal that ended the child or stopped the parent, or 1 when the folder or the child
// cannot be made. Call it before the program starts a thread.
int RunInScratchGroup(const std::string& name, const std::function<int(const std::string& folder)>& body);

}  // namespace bench
