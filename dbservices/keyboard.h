#pragma once

namespace dbservices {

// Waits for one key press on standard input, read without echo when it is a terminal. Without
// an input (closed, or at its end) there is nothing to wait for, and it returns at once.
void wait_for_key_press();

}  // namespace dbservices
