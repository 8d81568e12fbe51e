// Renders the thin-lens reference of one demo frame: the mean of pinhole
// views over the lens aperture.
//   dof_reference <frame> <samples> <out.png>
// Run in the folder that holds shader/ and data/ (build/run).
#include "DofSession.h"
#include "GlobalMatrices.h"

#include <cstdlib>
#include <exception>
#include <iostream>

ViewMatrix viewm(4);
ProjMatrix projm(2);
Matrix norm(5);

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: dof_reference <frame> <samples> <out.png>" << std::endl;
        return 2;
    }
    try {
        DofSession session;
        DofRenderer& renderer = session.renderer();
        renderer.runTo(std::atoi(argv[1]));
        writePng(renderer.reference(std::atoi(argv[2])), argv[3]);
        std::cout << "dof_reference: frame " << renderer.frame() << ", aperture " << renderer.aperture().diameter()
                  << ", written to " << argv[3] << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "dof_reference: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
