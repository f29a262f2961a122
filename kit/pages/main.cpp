#include <iostream>
#include <string>
#include <vector>

#include "kit/pages/page_program.h"

// transcript-page: turns the transcript of a headless run into one page that shows every
// screen as the operator saw it.
int main(int argument_count, char** arguments) {
  const std::vector<std::string> given(arguments + 1, arguments + argument_count);
  return pages::run_page_program(given, std::cout, std::cerr);
}
