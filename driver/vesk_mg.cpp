#include <minisat/mtl/XAlloc.h>

#include <cstdio>
#include <iostream>
#include <new>
#include <string>

#include "driver/ExitCodes.h"
#include "driver/InputFile.h"
#include "driver/Interrupt.h"
#include "driver/options.h"
#include "engine/ModelGenerator.h"

namespace {

// Runs the chosen mode; true when the search stopped on an interrupt.
bool runMode() {
    if (vesk::options.deterministic) {
        ModelGenerator mg(0);
        if (mg.initialPropagation())
            mg.printInterpretationWithUndefined();
    } else if (vesk::options.wellFounded) {
        ModelGenerator mg(0);
        mg.computeWellFoundedModel();
        mg.printInterpretationWithUndefined();
    } else {
        ModelGenerator mg(vesk::options.heuristic);
        // From here a first signal only asks the search to stop; a signal that
        // comes after the search ended, while the engine is torn down, is
        // ignored, since the output is complete.
        vesk::interruptPolled = 1;
        mg.mg();
        return mg.interrupted;
    }
    return false;
}

[[noreturn]] void outOfMemory() {
    std::fputs("vesk: out of memory\n", stderr);
    std::fflush(stderr);
    std::_Exit(vesk::EXIT_OUT_OF_MEMORY);
}

}  // namespace

int main(int argc, char** argv) {
    vesk::installOutOfMemoryHandler();
    vesk::options.parse(argc, argv);

    const char* file = nullptr;
    std::string message;
    if (!vesk::chooseInputFile(vesk::options.inputFiles, file, message) ||
        (file != nullptr && !vesk::redirectStandardInput(file, message))) {
        std::cerr << message << std::endl;
        return vesk::EXIT_FATAL;
    }

    vesk::installInterruptHandlers(vesk::options.timeLimit);
    bool interrupted = false;
    try {
        interrupted = runMode();
    } catch (const Minisat::OutOfMemoryException&) {
        outOfMemory();
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
    vesk::removeInterruptHandlers();
    if (interrupted)
        vesk::finishInterruptedRun();
    return EXIT_CODE;
}
