// Nice values of the calling thread, through its thread id.
#include "tools/ThreadPriority.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace tonvale::ThreadPriority {

namespace {

constexpr int lowest = 19;

// getpriority() may return -1 as a value: errno tells a failure apart.
std::optional<int> current(id_t thread)
{
    errno = 0;
    const int value = ::getpriority(PRIO_PROCESS, thread);
    if (errno != 0)
        return std::nullopt;
    return value;
}

} // namespace

void lowerBy(int increment)
{
    if (increment <= 0)
        return;
    const auto thread = id_t(::gettid());
    if (const std::optional<int> value = current(thread))
        ::setpriority(PRIO_PROCESS, thread, std::min(*value + increment, lowest));
}

void lowerTo(int niceValue)
{
    const auto thread = id_t(::gettid());
    if (const std::optional<int> value = current(thread); value && *value < niceValue)
        ::setpriority(PRIO_PROCESS, thread, std::min(niceValue, lowest));
}

} // namespace tonvale::ThreadPriority
