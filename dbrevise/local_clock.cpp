#include "dbrevise/local_clock.h"

#include <ctime>

namespace dbrevise {

LocalDateTime local_date_time_now() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) return LocalDateTime{};
  return LocalDateTime{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                       local->tm_min};
}

}  // namespace dbrevise
