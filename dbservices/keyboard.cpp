#include "dbservices/keyboard.h"

#include "dos/standard_input.h"

namespace dbservices {

void wait_for_key_press() {
  (void)dos::read_standard_input_byte();  // any key, or the end of the input, will do
}

}  // namespace dbservices
