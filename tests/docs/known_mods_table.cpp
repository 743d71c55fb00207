// Prints the table of known mods, a row a line: its caption, a tab and its archive. The docs'
// checks read the table from here, so that they follow it when a mod is added.
#include "known_mods.h"

#include <iostream>

int main() {
    for (const auto& mod : modactivation::KnownMods) std::cout << mod.caption << '\t' << mod.archive << '\n';
}
