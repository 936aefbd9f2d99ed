#include "input/AnyFormat.h"

#include "input/AspifFormat.h"
#include "input/GringoNumericFormat.h"
#include "input/InputSource.h"
#include "input/VeskNumericFormat.h"

namespace vesk {

void readAnyFormat(const char* data, std::size_t size, ProgramBuilder* builder, bool smodelsWhenUnknown) {
    SeenFormat format = guessFormat(data, size);
    if (format == SeenFormat::Unknown) format = smodelsWhenUnknown ? SeenFormat::Smodels : SeenFormat::Native;
    if (format == SeenFormat::Aspif) {
        AspifFormat reader(builder);
        reader.parse(data, size);
    } else if (format == SeenFormat::Smodels) {
        GringoNumericFormat reader(builder);
        reader.parse(data, size);
    } else {
        VeskNumericFormat reader(builder);
        reader.parse(data, size);
    }
}

}  // namespace vesk
