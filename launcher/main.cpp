// Process entry: the launcher window, whose Run button starts the game with
// the arguments kept here.
#include "launcher/KEGameMain.h"
#include "launcher/SDLApplication.h"

int main(int argc, char **argv) { return SDLApplication::Main(argc, argv, KEGameMain); }
