// Lowering the calling thread's priority, so that background work (probes while a
// converter runs) leaves the processor to the work a user waits for. On Linux a
// thread's nice value is its own, and the processes it starts inherit it.
#pragma once

namespace tonvale::ThreadPriority {

// The calling thread's nice value raised by `increment`, up to the lowest priority.
void lowerBy(int increment);

// The calling thread's nice value raised to `niceValue`; a thread already as low or
// lower is left as it is.
void lowerTo(int niceValue);

} // namespace tonvale::ThreadPriority
