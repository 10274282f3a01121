/*
 * Entry point: hands the arguments to runBrelvikCli and returns its exit code.
 */
#include "cli/clirun.h"

int main(int argc, char* argv[])
{
    return runBrelvikCli(argc, argv);
}
