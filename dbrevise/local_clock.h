#pragma once

#include "dbrevise/audit_texts.h"

namespace dbrevise {

// The host's local date and time now.
LocalDateTime local_date_time_now();

}  // namespace dbrevise
