/*
 * Only the entry point; the whole start-up lives in runBrelvikHmi.
 */
#include "app/application.h"

int main(int argc, char* argv[])
{
    return runBrelvikHmi(argc, argv);
}
