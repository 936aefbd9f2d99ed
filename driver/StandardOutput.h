#pragma once

namespace vesk {

// Makes output that cannot be written an error. std::cout is routed through a buffer that hands
// every write to the C stream stdout at once (so the order with C stdio writes stays) and checks
// each write and flush; at process exit stdout is flushed and checked once more. When a write
// fails (a full disk, a closed pipe with SIGPIPE ignored, ...) the process writes
// "vesk: cannot write the output: REASON" on standard error and ends at once, in the middle of
// the search if need be, with EXIT_OUTPUT_FAILED.
void checkStandardOutput();

// Ends the process for a failed write of standard output; ERROR is the errno of the failure.
[[noreturn]] void outputFailed(int error);

}  // namespace vesk
