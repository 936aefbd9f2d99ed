#include <cstddef>
#include <cstdint>

#include "fuzz/ContractBuilder.h"
#include "input/GringoNumericFormat.h"
#include "input/ParseError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ContractBuilder builder;
    GringoNumericFormat reader(&builder);
    try {
        reader.parse(reinterpret_cast<const char*>(data), size);
        if (!builder.ended) __builtin_trap();
    } catch (const vesk::ProgramError&) {
    } catch (const vesk::IncoherentInput&) {
    }
    return 0;
}
