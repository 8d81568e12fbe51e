#include "Corvale.h"

#include "Scene.h"

#include <exception>
#include <iostream>

// Defined by the program's entry module.
extern Scene scene;

namespace {

// An unreadable texture or model ends init() with an exception; its message
// is reported and start-up fails as it does when init() returns false.
bool initScene()
{
    try {
        return scene.init();
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return false;
    }
}

}  // namespace

bool Corvale::initialize()
{
    scene.prepare();
    if (!initScene()) {
        std::cerr << "Main: Error: Init failed!" << std::endl;
        return false;
    }
    scene.setScreen(800, 600);
    std::cout << "____ Main: Init OK" << std::endl;
    return true;
}

void Corvale::render() { scene.render(); }

void Corvale::resize(int w, int h) { scene.onResize(w, h); }
