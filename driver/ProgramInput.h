#pragma once

#include <functional>
#include <string>
#include <unordered_set>

class Program;
class ProgramBuilder;

namespace vesk {

// Whether the filters let a name be printed. The predicate name is the part before the
// first '('; an entry of a filter is either the name alone (every arity) or "name/arity".
// An empty `shown` shows every predicate that `hidden` does not name.
bool isShown(const std::string& name, const std::unordered_set<std::string>& shown,
             const std::unordered_set<std::string>& hidden);

// Set by main: reports a program that the reading found incoherent (an empty integrity
// constraint, the false atom made true) and returns the exit status.
extern int (*reportIncoherentInput)();

// Reads the program of the input the options name, hides the names the filters do not show
// and prepares the program for the search. A bad input ends the run with its message and
// the fatal status; an input that no answer set can satisfy ends it with that verdict.
void readInputProgram(Program& program);
// Set before the first reading: the input text is kept, and the next readings parse it again
// (the input may be a pipe); `extend` adds atoms and rules to the program before it is prepared.
extern bool keepInputText;
void readExtendedInputProgram(Program& program, const std::function<void(ProgramBuilder&)>& extend);
// Frees the kept input text once no later reading can need it.
void releaseInputText();
// The text kept by the first reading (empty before it).
const std::string& keptInputText();
// In a search process started afresh: `text` is what another process of the run read and
// reported notes of; every reading here parses it, and repeats none of its notes.
void adoptInputText(std::string text);

}  // namespace vesk
