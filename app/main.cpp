// The pellimor executable: reads the command line, then runs the game (app/GameRun.h).
#include <cstdio>
#include <variant>

#include "app/CommandLine.h"
#include "app/GameRun.h"

int main(int argc, char** argv) {
    const pellimor::app::CommandLineResult parsed = pellimor::app::ParseCommandLine(argc, argv);
    if (const auto* error = std::get_if<pellimor::app::CommandLineError>(&parsed)) {
        if (error->help) {
            std::fputs(pellimor::app::HelpText().c_str(), stdout);
            return 0;
        }
        std::fputs(pellimor::app::FormatCommandLineError(*error).c_str(), stderr);
        return 2;
    }
    // Kept past main: in the web page, main returns once the game has started and the browser runs its
    // frames.
    static pellimor::app::GameRun run(std::get<pellimor::app::CommandLineOptions>(parsed));
    return run.Run();
}
