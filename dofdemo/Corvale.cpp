/*
 * Forwards start-up, drawing and size changes to the one global scene; each frame's tick reading
 * passes through m_clock before the scene gets it, and initialize() comes first.
 */
#include "Corvale.h"

#include "Clock.h"
#include "Scene.h"

#include <iostream>

// The program's scene, defined in the entry module.
extern Scene scene;

bool Corvale::initialize()
{
    scene.prepare();
    scene.setScreen(1280, 800);
    if (!scene.init()) {
        std::cerr << "Main: Error: Init failed!" << std::endl;
        return false;
    }
    std::cout << "____ Main: Init OK" << std::endl;
    return true;
}

void Corvale::render()
{
    scene.prepare(m_clock.Advance(Clock::Ticks()));
    scene.render();
}

void Corvale::resize(int w, int h) { scene.onResize(w, h); }
