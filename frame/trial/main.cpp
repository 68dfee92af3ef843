// The trial program: tries a module for the frame library before a host
// loads it (see frame/README.md, "Loading a module").
#include "trial.h"

int main(int argc, char** argv) { return dtmframe::trial::programMain(argc, argv); }
