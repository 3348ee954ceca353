/*
 * Takes one reading of the wall clock as local time, microseconds cut to hundredths: 999999 gives
 * 99.
 */
#include "app/common/host_clock.h"

#include <sys/time.h>

#include <ctime>

TimeOfDay HostTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return {uint8_t(local.tm_hour), uint8_t(local.tm_min), uint8_t(local.tm_sec), uint8_t(now.tv_usec / 10000)};
}
