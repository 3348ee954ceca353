#include "app/window/short_slices.h"

#include <linux/sched.h>
#include <linux/sched/types.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr __u64 kShortestSliceNs = 100'000;  // what the scheduler grants at the least

}  // namespace

void AskForShortSlices() {
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, 0);
  if (errno != 0) return;
  sched_attr attributes{};
  attributes.size = sizeof attributes;
  attributes.sched_policy = SCHED_NORMAL;
  attributes.sched_nice = nice;
  attributes.sched_runtime = kShortestSliceNs;
  attributes.sched_flags = SCHED_FLAG_RESET_ON_FORK;
  ::syscall(SYS_sched_setattr, 0, &attributes, 0);  // a refusal leaves the slices as they were
}
