// brelvik-cli from its arguments to its exit code: settings, translation, the command, the
// report on standard output and the line of --log.
#ifndef BRELVIK_CLI_CLIRUN_H
#define BRELVIK_CLI_CLIRUN_H

int runBrelvikCli(int argc, char* argv[]);

#endif
