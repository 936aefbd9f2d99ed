/*
 * Guesses the format from the input, builds the matching reader on the caller's builder and lets
 * it parse the whole buffer. Readers that keep notes go through runReader, which passes the notes
 * on whether parsing succeeds or throws.
 */
#include "input/AnyFormat.h"

#include "input/AspifFormat.h"
#include "input/GringoNumericFormat.h"
#include "input/InputSource.h"
#include "input/VeskNumericFormat.h"

namespace vesk {

namespace {

// Runs the reader and hands on its notes, also when it throws.
template <class Reader>
void runReader(Reader& reader, const char* data, std::size_t size, std::vector<ReaderNote>& notes) {
    try {
        reader.parse(data, size);
    } catch (...) {
        // The reader is a local of readAnyFormat and is destroyed as the exception leaves it, so
        // its notes are copied out before the rethrow.
        notes.insert(notes.end(), reader.notes().begin(), reader.notes().end());
        throw;
    }
    notes.insert(notes.end(), reader.notes().begin(), reader.notes().end());
}

}  // namespace

void readAnyFormat(const char* data, std::size_t size, ProgramBuilder* builder, bool smodelsWhenUnknown,
                   std::vector<ReaderNote>& notes) {
    SeenFormat format = guessFormat(data, size);
    if (format == SeenFormat::Unknown) format = smodelsWhenUnknown ? SeenFormat::Smodels : SeenFormat::Native;
    if (format == SeenFormat::Aspif) {
        AspifFormat reader(builder);
        // This reader is run directly, so nothing is appended to notes for aspif input.
        reader.parse(data, size);
    } else if (format == SeenFormat::Smodels) {
        GringoNumericFormat reader(builder);
        runReader(reader, data, size, notes);
    } else {
        VeskNumericFormat reader(builder);
        runReader(reader, data, size, notes);
    }
}

}  // namespace vesk
