#include "Corvale.h"

#include "Scene.h"

#include <iostream>

// Defined by the program's entry module.
extern Scene scene;

bool Corvale::initialize()
{
    scene.prepare();
    if (!scene.init()) {
        std::cerr << "Main: Error: Init failed!" << std::endl;
        return false;
    }
    scene.setScreen(800, 600);
    std::cout << "____ Main: Init OK" << std::endl;
    return true;
}

void Corvale::render() { scene.render(); }

void Corvale::resize(int w, int h) { scene.onResize(w, h); }
