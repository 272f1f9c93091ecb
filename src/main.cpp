/*
 * Passes the command line and "Loading" to App::Main and returns its result.
 */
#include "platform/app/App.h"

int main(int argc, char** argv) { return grondel::App::Main(argc, argv, "Loading"); }
