#include "host/viewer/Viewer.h"

#include <iostream>

/// Loads every sheet of a package.
int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Host::Viewer viewer{GVZCore::GVZFile(argv[1])};
    for (Host::Sheet& sheet : viewer.sheets()) {
        if (FAILED(sheet.load()))
            return 1;
    }
    std::cout << viewer.sheets().size() << " sheets loaded\n";
    return viewer.sheets().empty() ? 1 : 0;
}
