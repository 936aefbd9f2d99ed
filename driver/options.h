#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace vesk {

// The command-line configuration; filled once by parse, read everywhere else.
class Options {
public:
    Options();

    // Fills the record from the command line; ends the process for -h, --help and --version.
    void parse(int argc, char* const* argv);

    int polarity;
    int numberOfModels;
    bool silent;
    bool wellFounded;
    bool deterministic;
    bool printStatistics;
    bool printStatisticsAndExit;
    int heuristic;
    int deletionPolicy;
    bool printProgram;
    int statisticsLevel;
    std::vector<const char*> inputFiles;
    std::unordered_set<std::string> negativeFilter;
    std::unordered_set<std::string> positiveFilter;
    bool partialModelCheckingOff;
    bool competitionOutput;
    bool thirdCompetitionOutput;
    int maxLearnedConstraintSize;
    int lookaheadIterations;
    bool subsumption;
    unsigned int restartConflicts;
    int randomSeed;
    int momsSeed;
    int lookaheadRestarts;
    bool aggregatesHeuristic;
    bool geometricRestarts;
    std::string modelSeparator;
    bool gringoInput;
    bool simplifyProgram;
    int berkminParameter;

    // Seconds of wall-clock time before the search is interrupted; 0 means no limit.
    unsigned int timeLimit;

private:
    void setDefaults();
};

extern Options options;

// Version line printed by --version.
extern const char* const VERSION_LINE;

}  // namespace vesk

class Help {
public:
    static void printHelp();
};
