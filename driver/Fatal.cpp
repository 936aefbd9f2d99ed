/*
 * Ends the run through std::exit, so atexit handlers and static destructors still run.
 */
#include "driver/Fatal.h"

#include <cstdlib>
#include <iostream>

namespace vesk {

void fatalError(const std::string& message, int status) {
    std::cout.flush();
    std::cerr << "vesk: " << message << std::endl;
    std::exit(status);
}

}  // namespace vesk
